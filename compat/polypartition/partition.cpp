/*
 * Both definitions ignore their arguments, append nothing and return 0.
 */
#include "compat/polypartition/polypartition.h"

int TPPLPartition::RemoveHoles(TPPLPolyList*, TPPLPolyList*) { return 0; }
int TPPLPartition::Triangulate_EC(TPPLPoly*, TPPLPolyList*) { return 0; }

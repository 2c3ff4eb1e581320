// The product list `gr2`: the host's side of it.
#pragma once

namespace ombrix {

// Calls the function object of every claimed product slot once, in slot
// order, then empties the request list.
void call_products();
// Drops every function object (while the plug-ins that own their code are
// still loaded) and returns the list to all zero.
void reset_products();

}  // namespace ombrix

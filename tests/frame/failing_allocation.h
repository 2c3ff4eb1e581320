// Global allocation functions that can be told to fail: linked into a test
// executable, they replace the plain and array forms of operator new and
// delete (on top of malloc and free) for the whole process.
#pragma once

// The next call of operator new (any of the replaced forms) fails as an
// exhausted heap does: std::bad_alloc, or null for the nothrow forms.
void fail_next_allocation();

// The n-th call of operator new from now fails in the same way (1 is the
// next one); 0 takes back a failure that has not happened yet.
void fail_allocation(long n);

// Calls of operator new so far, and the blocks they gave that are not freed.
long allocations_made();
long allocations_live();

// Global allocation functions that can be told to fail: linked into a test
// executable, they replace the plain and array forms of operator new and
// delete (on top of malloc and free) for the whole process.
#pragma once

// The next call of operator new (any of the replaced forms) fails as an
// exhausted heap does: std::bad_alloc, or null for the nothrow forms.
void fail_next_allocation();

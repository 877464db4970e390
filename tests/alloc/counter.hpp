#pragma once
// A heap allocation counter for one program: it replaces the operator new
// family and malloc, calloc, realloc and the aligned allocators, and while
// armed sorts every allocation on every thread into three counts.
//
// An allocation is the GL driver's when any frame of its call stack lies in
// one of the driver's shared objects (Mesa allocates inside GL calls and on
// its own threads). The stack is walked with backtrace() and each frame
// looked up in the address ranges of the driver's objects, taken when
// counting starts; a frame the unwinder cannot get past leaves the
// allocation counted as not the driver's, so a doubt fails, it never hides
// one. The rest are ours when made on the thread that armed the counter
// (the one running the steps), else another thread's (the audio mixer's).
#include <cstddef>
#include <string>
#include <vector>

namespace alloc_count {

// Starts counting from zero; the driver's objects are looked up now, so arm
// after the GL is set up.
void arm();
void disarm();
bool armed();

long ours();
long driver();
long others();

// Where our allocations since arm() came from, the most frequent first: a
// count and a call stack each, a frame a line (function names where the
// program exports them, else the object and offset for addr2line).
std::vector<std::string> our_stacks();

// Whether a shared object by this file name is part of the GL driver.
bool is_driver_object(const std::string& path);

}  // namespace alloc_count

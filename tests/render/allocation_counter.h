#pragma once
// Counts the calls of the global operator new, in every form, that the calling thread
// makes while a counter lives. The forms are replaced for the whole test executable in
// allocation_counter_test.cpp: they take their memory from malloc and give it back with
// free (the sanitizers still see every block), and count only on a thread that asked.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // The calls made on this thread since the counter was made.
    long count() const;
};

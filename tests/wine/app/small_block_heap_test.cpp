// The allocation functions every Windows program of ours links: blocks of all small sizes
// are aligned, writable and apart; memory moves between threads; large and failing requests
// behave as operator new must.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace {

// Fills a block with a pattern of its own, so an overlap with another block shows.
void stamp(unsigned char* p, size_t size, unsigned seed) {
  for (size_t i = 0; i < size; ++i) p[i] = static_cast<unsigned char>(seed * 31 + i);
}
bool stamped(const unsigned char* p, size_t size, unsigned seed) {
  for (size_t i = 0; i < size; ++i)
    if (p[i] != static_cast<unsigned char>(seed * 31 + i)) return false;
  return true;
}

TEST(SmallBlockHeap, BlocksOfEverySizeAreAlignedAndApart) {
  struct Block {
    unsigned char* p;
    size_t size;
  };
  std::vector<Block> blocks;
  for (int round = 0; round < 3; ++round)
    for (size_t size = 0; size <= 1100; size += (size < 600 ? 1 : 37)) {
      auto* p = static_cast<unsigned char*>(::operator new(size));
      // Small blocks keep the 16 bytes the compiler assumes for new; larger ones come from
      // malloc with the 8 the system heap gives.
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % (size <= 256 ? 16 : 8), 0u) << size;
      stamp(p, size, static_cast<unsigned>(blocks.size()));
      blocks.push_back({p, size});
    }
  for (size_t i = 0; i < blocks.size(); ++i)
    ASSERT_TRUE(stamped(blocks[i].p, blocks[i].size, static_cast<unsigned>(i))) << "block " << i << " overwritten";
  // Free every other block and take the room again: the survivors stay intact.
  for (size_t i = 0; i < blocks.size(); i += 2) ::operator delete(blocks[i].p);
  for (size_t i = 0; i < blocks.size(); i += 2) {
    blocks[i].p = static_cast<unsigned char*>(::operator new(blocks[i].size));
    stamp(blocks[i].p, blocks[i].size, static_cast<unsigned>(i));
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_TRUE(stamped(blocks[i].p, blocks[i].size, static_cast<unsigned>(i))) << "block " << i;
    ::operator delete(blocks[i].p);
  }
}

TEST(SmallBlockHeap, BlocksMadeOnOneThreadAreFreedOnAnother) {
  // Producers allocate and stamp; consumers check and free what the producers hand over.
  constexpr int kThreads = 4, kPerThread = 20000;
  std::vector<std::atomic<unsigned char*>> slots(kThreads * kPerThread);
  for (auto& s : slots) s.store(nullptr);
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const int n = t * kPerThread + i;
        auto* p = static_cast<unsigned char*>(::operator new(static_cast<size_t>(n % 700)));
        stamp(p, static_cast<size_t>(n % 700), static_cast<unsigned>(n));
        slots[n].store(p);
      }
    });
    threads.emplace_back([&, t] {
      const int other = (t + 1) % kThreads;  // frees another producer's blocks
      for (int i = 0; i < kPerThread; ++i) {
        const int n = other * kPerThread + i;
        unsigned char* p;
        while ((p = slots[n].load()) == nullptr) std::this_thread::yield();
        if (!stamped(p, static_cast<size_t>(n % 700), static_cast<unsigned>(n))) ++bad;
        ::operator delete(p);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(bad.load(), 0);
}

TEST(SmallBlockHeap, ArraysNothrowAndFailures) {
  auto* ints = new int[5]{1, 2, 3, 4, 5};
  auto* big = new char[200000];
  std::memset(big, 7, 200000);
  EXPECT_EQ(ints[4], 5);
  delete[] ints;
  delete[] big;
  void* small = ::operator new(24, std::nothrow);
  ASSERT_NE(small, nullptr);
  ::operator delete(small, std::nothrow);
  // A pointer this heap did not make (memory of another module's heap) goes back to free.
  ::operator delete(std::malloc(40));
  ::operator delete(nullptr);
  // More than a 32-bit process can hold: nothrow answers null, the throwing form throws.
  EXPECT_EQ(::operator new (size_t{0xF0000000u}, std::nothrow), nullptr);
  EXPECT_THROW(::operator new (size_t{0xF0000000u}), std::bad_alloc);
}

}  // namespace

// Each block carries its size in front of it, so delete knows what it frees.
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

// A whole alignment unit, so the address handed out stays as aligned as malloc's own. Where it is
// 16, a request for 24 bytes takes 40 from malloc but counts as 24.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::size_t gLiveBytes = 0;
std::size_t gPeakBytes = 0;

void* CountedAllocate(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  // Thrown before the counters change, so a failed request is not counted.
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  gLiveBytes += size;
  if (gLiveBytes > gPeakBytes) gPeakBytes = gLiveBytes;
  return static_cast<char*>(block) + kHeader;
}

void CountedRelease(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  gLiveBytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* pointer) noexcept { CountedRelease(pointer); }
void operator delete[](void* pointer) noexcept { CountedRelease(pointer); }
void operator delete(void* pointer, std::size_t) noexcept {
  CountedRelease(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  CountedRelease(pointer);
}

namespace morvane::bench {

std::size_t LiveBytes() { return gLiveBytes; }

// The peak is shared, so making a meter restarts it for earlier ones too; read those first. With
// 100 bytes live now, a rise to 150 and a fall to 120 make Peak() 50.
TPeakMeter::TPeakMeter() : before_(gLiveBytes) { gPeakBytes = gLiveBytes; }

std::size_t TPeakMeter::Peak() const { return gPeakBytes - before_; }

}  // namespace morvane::bench

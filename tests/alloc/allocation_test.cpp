// No heap allocation after start-up: every page of every unit function, a thousand ticks each,
// with bridge-link traffic arriving, under a counting global operator new and malloc. A binary
// of its own, since the counting replaces the allocator for the whole program.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "support/instrument_fixture.h"
#include "support/link_frames.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBIS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORBIS_ASAN 1
#endif

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void note_allocation() {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// operator new in every form; delete goes back to free.
void* operator new(std::size_t n) {
    note_allocation();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    note_allocation();
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
    note_allocation();
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

#if defined(ORBIS_ASAN)
// The sanitizer owns malloc; it calls these hooks for every allocation. (Its runtime has the
// function whether or not the compiler ships the header that declares it.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void malloc_hook(const volatile void*, std::size_t) {
    note_allocation();
}
void free_hook(const volatile void*) {}
void install_malloc_hook() {
    __sanitizer_install_malloc_and_free_hooks(malloc_hook, free_hook);
}
}  // namespace
#else
// malloc and its relatives counted on their way to the C library's. dlsym itself may allocate
// before the real functions are known: that comes from a small static pool.
namespace {
void* (*real_malloc)(std::size_t) = nullptr;
void* (*real_calloc)(std::size_t, std::size_t) = nullptr;
void* (*real_realloc)(void*, std::size_t) = nullptr;
int (*real_posix_memalign)(void**, std::size_t, std::size_t) = nullptr;
void* (*real_aligned_alloc)(std::size_t, std::size_t) = nullptr;
void* (*real_memalign)(std::size_t, std::size_t) = nullptr;
void (*real_free)(void*) = nullptr;

alignas(64) unsigned char g_pool[8192];
std::size_t g_pool_used = 0;
bool g_resolving = false;

bool from_pool(const void* p) {
    return p >= g_pool && p < g_pool + sizeof g_pool;
}

void* pool_alloc(std::size_t n) {
    n = (n + 15) & ~std::size_t{15};
    if (g_pool_used + n > sizeof g_pool) return nullptr;
    void* p = g_pool + g_pool_used;
    g_pool_used += n;
    return p;
}

template <class F>
void resolve(F*& f, const char* name) {
    f = reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}

void resolve_all() {
    if (real_free != nullptr || g_resolving) return;
    g_resolving = true;
    resolve(real_malloc, "malloc");
    resolve(real_calloc, "calloc");
    resolve(real_realloc, "realloc");
    resolve(real_posix_memalign, "posix_memalign");
    resolve(real_aligned_alloc, "aligned_alloc");
    resolve(real_memalign, "memalign");
    resolve(real_free, "free");
    g_resolving = false;
}

void install_malloc_hook() {
    resolve_all();
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
    resolve_all();
    if (real_malloc == nullptr) return pool_alloc(n);
    note_allocation();
    return real_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    resolve_all();
    if (real_calloc == nullptr) return pool_alloc(count * n);  // the pool is zeroed
    note_allocation();
    return real_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    resolve_all();
    note_allocation();
    return real_realloc(p, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    resolve_all();
    note_allocation();
    return real_posix_memalign(out, align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    resolve_all();
    note_allocation();
    return real_aligned_alloc(align, n);
}
void* memalign(std::size_t align, std::size_t n) {
    resolve_all();
    note_allocation();
    return real_memalign(align, n);
}
void free(void* p) {
    if (p == nullptr || from_pool(p)) return;
    resolve_all();
    real_free(p);
}
}
#endif

namespace orbis::test {
namespace {

// The bridge link's peer: a few traffic and ownship reports on every reader pass.
class ReportSource : public LinkByteSource {
  public:
    ReportSource() {
        for (std::uint32_t a = 0; a < 6; ++a)
            append(bytes_, report_frame(a == 0 ? 10 : 20, 0xA10000u + a, "ALLOC1"));
    }
    bool link_read_byte(std::uint8_t& b) override {
        if (at_ == bytes_.size()) {
            at_ = 0;
            return false;  // one batch per pass
        }
        b = bytes_[at_++];
        return true;
    }

  private:
    Bytes bytes_;
    std::size_t at_ = 0;
};

struct Page {
    const char* name;
    int unit_function;
    int field_set;
    int style;
};

void PrintTo(const Page& p, std::ostream* os) {
    *os << p.name;
}

constexpr Page kPages[] = {
    {"attitude_legacy", UF_AI, 0, UI_STYLE_LEGACY},
    {"attitude_efis", UF_AI, 0, UI_STYLE_EFIS},
    {"attitude_vintage", UF_AI, 0, UI_STYLE_VINTAGE},
    {"attitude_profile_1", UF_AI, 1, UI_STYLE_LEGACY},
    {"attitude_profile_2", UF_AI, 2, UI_STYLE_EFIS},
    {"attitude_transponder", UF_AI, 3, UI_STYLE_LEGACY},
    {"heading_rose", UF_DG, 0, UI_STYLE_LEGACY},
    {"heading_hsi", UF_DG, 1, UI_STYLE_LEGACY},
    {"heading_arc", UF_DG, 2, UI_STYLE_EFIS},
    {"heading_transponder", UF_DG, 3, UI_STYLE_LEGACY},
    {"traffic", UF_MFD, 0, UI_STYLE_LEGACY},
    {"traffic_transponder", UF_MFD, 1, UI_STYLE_LEGACY},
    {"course_deviation", UF_CDI, 0, UI_STYLE_LEGACY},
    {"course_deviation_profile_1", UF_CDI, 1, UI_STYLE_LEGACY},
    {"course_deviation_transponder", UF_CDI, 2, UI_STYLE_LEGACY},
};

struct NoAllocation : ::testing::TestWithParam<Page> {};

// Counting starts once the instrument has started and shown its first frame; the splash, the
// page change and a thousand ticks of the page follow.
TEST_P(NoAllocation, AThousandTicksOfThePage) {
    const Page& p = GetParam();
    InstrumentFixture f;
    ReportSource source;
    f.in->link_reader.attach_source(&source);
    g_allocations = 0;
    g_counting = true;
    f.run_ticks(100);
    f.in->screens.screen_end();
    f.in->settings.settings_set(CFG_UNIT_FUNCTION, p.unit_function);
    f.in->settings.settings_set(CFG_FIELD_SET, p.field_set);
    f.in->settings.settings_set(CFG_UI_STYLE, p.style);
    f.run_ticks(1000);
    g_counting = false;
    f.in->link_reader.attach_source(nullptr);
    EXPECT_EQ(g_allocations.load(), 0) << p.name;
    EXPECT_GT(f.in->link_reader.counters().frames, 0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, NoAllocation, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page>& param) {
                             return std::string(param.param.name);
                         });

// The counting sees an allocation at all (so that zero means none).
TEST(NoAllocationCheck, CountsAnAllocationWhenThereIsOne) {
    g_allocations = 0;
    g_counting = true;
    void* p = std::malloc(64);
    auto* q = new std::vector<int>(100);
    g_counting = false;
    std::free(p);
    delete q;
    EXPECT_GE(g_allocations.load(), 3);
}

}  // namespace
}  // namespace orbis::test

int main(int argc, char** argv) {
    install_malloc_hook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The counting allocator: global operator new in every form and malloc with its relatives,
// each counted while counting is on. Linked into a binary, it replaces the allocator for the
// whole program.
#include "alloc/counting_allocator.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

void counting_install() {
    install_malloc_hook();
}

void counting_start() {
    g_counting.store(true, std::memory_order_relaxed);
}

void counting_stop() {
    g_counting.store(false, std::memory_order_relaxed);
}

long counted_allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

void counting_reset() {
    g_allocations.store(0, std::memory_order_relaxed);
}

}  // namespace orbis::test

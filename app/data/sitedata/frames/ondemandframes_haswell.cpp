// The one-pass frame reader over simdjson's AVX2 ("haswell") On-Demand
// kernel. The library's DOM parser picks its kernel at run time, but its
// On-Demand front end is compiled into each source for the build's baseline
// CPU, which reads strings and numbers far slower. This source builds it for
// AVX2 and is used only where the CPU has it.
//
// Only simdjson's own code and the reader below are compiled for AVX2: every
// other header is included before the target region, the source is compiled
// alone (not in a unity batch), and it uses no part of simdjson but the AVX2
// kernel's own (the DOM reader of nested cells and the CPU check live in
// ondemandframes.cpp), so no inline function that other sources call is
// built here for AVX2.
#include "data/sitedata/frames/ondemandkernel.h"

#if defined(__x86_64__) && defined(__GNUC__)

// Every standard header simdjson uses, outside the target region.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#include <condition_variable>
#include <mutex>

#include <immintrin.h>

#define SIMDJSON_BUILTIN_IMPLEMENTATION haswell
// Not forced inline: the standard library's templates (std::pair under an
// object's fields), built for the baseline, call simdjson's constructors.
#define simdjson_inline inline

#ifdef __clang__
#pragma clang attribute push(__attribute__((target("avx2,bmi,pclmul,lzcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,pclmul,lzcnt")
#endif

#include <simdjson.h>

namespace korvo {
namespace onDemandHaswell {

namespace od = simdjson::haswell::ondemand;
constexpr const char *odKernelName = "haswell";

#include "data/sitedata/frames/ondemandreader.inc"

} // namespace onDemandHaswell
} // namespace korvo

#ifdef __clang__
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace korvo {

std::unique_ptr<OnDemandKernel> makeHaswellOnDemandKernel()
{
    return std::make_unique<onDemandHaswell::Kernel>();
}

} // namespace korvo

#else

namespace korvo {

std::unique_ptr<OnDemandKernel> makeHaswellOnDemandKernel()
{
    return nullptr;
}

} // namespace korvo

#endif

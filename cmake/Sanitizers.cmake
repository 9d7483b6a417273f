# NIMBREL_SANITIZE builds every target of ours (engine, system, tests, tools, app) with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer. Undefined behaviour stops the program like a memory error does,
# so a test cannot pass over it. Beside GCC's default group it checks what that group leaves out: a float
# converted to an integer it does not fit (NaN included), a float divided by zero, and strict array bounds
# (trailing arrays too), since values read from files reach exactly these. The Debian libraries stay
# uninstrumented; their leaks that are not ours are listed, each with its reason, in cmake/lsan.supp, which the
# test programs load by themselves (see tests/support/SanitizerDefaults.cpp).
if(NIMBREL_SANITIZE)
  set(NIMBREL_UBSAN_EXTRA_CHECKS float-cast-overflow,float-divide-by-zero,bounds-strict)
  set(NIMBREL_SANITIZER_FLAGS -fsanitize=address,undefined,${NIMBREL_UBSAN_EXTRA_CHECKS}
      -fno-sanitize-recover=undefined,${NIMBREL_UBSAN_EXTRA_CHECKS} -fno-omit-frame-pointer)
  add_compile_options(${NIMBREL_SANITIZER_FLAGS})
  # The sanitizers' checks hide from GCC which members are set, so it reports standard-library code (std::regex)
  # as maybe uninitialised; the normal build keeps this warning.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(${NIMBREL_SANITIZER_FLAGS})
  set(NIMBREL_LSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
endif()

# NIMBREL_SANITIZE builds every target of ours (engine, system, tests, tools, app) with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer. Undefined behaviour stops the program like a memory error does,
# so a test cannot pass over it. The Debian libraries stay uninstrumented; their leaks that are not ours are
# listed, each with its reason, in cmake/lsan.supp, which the test programs load by themselves (see
# tests/support/SanitizerDefaults.cpp).
if(NIMBREL_SANITIZE)
  set(NIMBREL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${NIMBREL_SANITIZER_FLAGS})
  # The sanitizers' checks hide from GCC which members are set, so it reports standard-library code (std::regex)
  # as maybe uninitialised; the normal build keeps this warning.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(${NIMBREL_SANITIZER_FLAGS})
  set(NIMBREL_LSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
endif()

# The warnings every target of the project is built with. KAXOLIN_WERROR (on in the presets CI
# runs) turns them into errors.
option(KAXOLIN_WERROR "Treat warnings as errors" OFF)

function(kaxolin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  if(KAXOLIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

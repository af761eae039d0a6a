# The local stand-in of the service: a library (so tests start it in-process) and the executable
# kaxolin-standin. It sits beside the app's layers, not among them: its include root holds only
# standin/, so it cannot include the client (service/ and above), and nothing of the app includes it.
set(KAXOLIN_STANDIN_ROOT ${PROJECT_BINARY_DIR}/layers/standin-root)
file(MAKE_DIRECTORY ${KAXOLIN_STANDIN_ROOT})
if(NOT EXISTS ${KAXOLIN_STANDIN_ROOT}/standin)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/standin ${KAXOLIN_STANDIN_ROOT}/standin SYMBOLIC)
endif()

file(GLOB_RECURSE KAXOLIN_STANDIN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/standin/*.cpp)
list(FILTER KAXOLIN_STANDIN_SOURCES EXCLUDE REGEX "/standin/main\\.cpp$")
add_library(kaxolin_standin STATIC ${KAXOLIN_STANDIN_SOURCES})
target_include_directories(kaxolin_standin PUBLIC ${KAXOLIN_STANDIN_ROOT})
target_link_libraries(kaxolin_standin PUBLIC nlohmann_json::nlohmann_json OpenSSL::Crypto
                                             PkgConfig::CAIRO PkgConfig::MICROHTTPD PkgConfig::SQLITE PkgConfig::ZLIB
                                             Threads::Threads)
# The two folders are named only in the files that read them, so no other compile command names
# the checkout folder (a compiler cache then serves any clone).
set_source_files_properties(${PROJECT_SOURCE_DIR}/standin/ServiceConfig.cpp PROPERTIES
  COMPILE_DEFINITIONS KAXOLIN_STANDIN_RESOURCE_DIR="${KAXOLIN_RESOURCE_DIR}")
set_source_files_properties(${PROJECT_SOURCE_DIR}/standin/matches/WorldData.cpp PROPERTIES
  COMPILE_DEFINITIONS KAXOLIN_STANDIN_DATA_DIR="${PROJECT_SOURCE_DIR}/standin/data")
# The watch reads the system's tcp_info from <linux/tcp.h>, which cannot share a unity batch with the
# files that include <netinet/tcp.h>.
set_source_files_properties(${PROJECT_SOURCE_DIR}/standin/ConnectionWatch.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
kaxolin_warnings(kaxolin_standin)

if(EXISTS ${PROJECT_SOURCE_DIR}/standin/main.cpp)
  add_executable(kaxolin-standin standin/main.cpp)
  target_link_libraries(kaxolin-standin PRIVATE kaxolin_standin)
  kaxolin_warnings(kaxolin-standin)
endif()

# The benchmarks named bench_standin_* (bench/standin_*.cpp) also link the stand-in. Called after
# the bench folder has made its targets.
function(kaxolin_standin_benchmarks)
  file(GLOB standin_benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/standin_*.cpp)
  foreach(src ${standin_benches})
    get_filename_component(name ${src} NAME_WE)
    if(TARGET bench_${name})
      target_link_libraries(bench_${name} PRIVATE kaxolin_standin)
      # They may run the executable too (bench_standin_slow does, under a low open-file limit).
      if(TARGET kaxolin-standin)
        add_dependencies(bench_${name} kaxolin-standin)
      endif()
    endif()
  endforeach()
endfunction()

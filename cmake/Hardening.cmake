# The hardening that Debian builds its packages with (what `dpkg-buildflags` gives with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all): the stack protector, format-string checks, fortified
# libc calls, a position-independent executable, and full RELRO with every symbol bound at
# start-up. The sanitizer builds go without (they check more themselves), and Debug builds
# without fortifying, which needs the optimiser.
option(ORV_HARDENING "Build with Debian's hardening flags (unsanitized builds)" ON)
if(ORV_HARDENING AND NOT ORV_SANITIZE)
  include(CheckPIESupported)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# Warnings for the project's own code; third-party headers are included as SYSTEM.
add_library(huebox_warnings INTERFACE)
target_compile_options(huebox_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

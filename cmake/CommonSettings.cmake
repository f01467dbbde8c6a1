# Compile settings every target links.
add_library(project_settings INTERFACE)
target_compile_features(project_settings INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(project_settings INTERFACE
    -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor)
target_compile_definitions(project_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS)
target_include_directories(project_settings INTERFACE ${PROJECT_SOURCE_DIR})

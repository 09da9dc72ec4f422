// Must not build: the floors below app do not see the window library's header. The test
// WindowLibraryOutOfRenderReach builds this file with what the render floor links and
// expects the compiler to miss the header.
#include <GLFW/glfw3.h>

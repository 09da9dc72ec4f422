#pragma once

// The end of a model that cannot be loaded: the "Debug" box "Failed to load mesh", the
// window library shut down, and the process ended with code 0.
[[noreturn]] void failToLoadMesh();

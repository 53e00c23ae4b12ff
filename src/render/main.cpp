// zorvane-render: saved tree files back to pictures. See docs/zorvane-render.1.in.

#include <string>
#include <vector>

#include "render/renderer.h"

int main(int argc, char** argv) { return runRenderer(std::vector<std::string>(argv + 1, argv + argc)); }

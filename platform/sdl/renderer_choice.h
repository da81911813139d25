#pragma once
// Which of SDL's renderers the window draws with. An accelerated renderer that would rasterise
// in software (Mesa's llvmpipe without a GPU, a virtual X server without direct rendering) starts
// far slower than SDL's own software renderer and holds about four times its memory, so the
// window then draws in software. An explicitly asked-for driver always wins.
#include <string>
#include <string_view>

namespace engine::sdl {

// What is known before any renderer is made.
struct RendererFacts {
  std::string askedDriver;  // SDL_RENDER_DRIVER (or the hint); "" when not asked
  bool browser = false;     // the web build: WebGL is the page's GPU
  bool gpuDevice = true;    // a GPU device node is there (a DRM render node, an NVIDIA device)
};

struct RendererChoice {
  bool software = false;    // make SDL's software renderer straight away
  bool checkAfter = false;  // an accelerated renderer made: see what it draws with
  std::string reason;       // why, for the log line; "" for the ordinary accelerated choice
};

RendererChoice ChooseRenderer(const RendererFacts& facts);

// Whether a GL driver's GL_RENDERER string names a software rasteriser ("llvmpipe (LLVM 15.0.6,
// 256 bits)", "softpipe", "Software Rasterizer", "SWR"): the accelerated renderer would then draw
// in software.
bool SoftwareRasteriser(std::string_view glRenderer);

// The facts of this machine: the asked-for driver, the build, and on Linux whether
// /dev/dri/renderD* or /dev/nvidia* exists (without one, Mesa can only draw in software).
RendererFacts ProbeRendererFacts();

}  // namespace engine::sdl

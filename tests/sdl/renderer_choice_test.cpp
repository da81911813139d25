// Which renderer the window draws with.
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace {

using engine::sdl::ChooseRenderer;
using engine::sdl::RendererFacts;

// An explicit driver request is weighed before the GPU: "opengl" stays accelerated without one,
// and "software" wins even with one. Without a request, a missing GPU means software, except in
// the browser.
TEST(RendererChoice, SoftwareWhereTheAcceleratedOneWouldRasteriseInSoftware) {
  struct Case {
    const char* name;
    RendererFacts facts;
    bool software, checkAfter;
    const char* reason;
  };
  // The facts are the requested driver, whether this is the browser, and whether a GPU device
  // exists. The later check is expected only for the unrequested accelerated choice outside the
  // browser. A reason repeats the request as it was spelled, capitals included.
  const Case cases[] = {
      {"a GPU: accelerated, then checked", {"", false, true}, false, true, ""},
      {"no GPU device: software",
       {"", false, false},
       true,
       false,
       "no GPU device: the accelerated one would draw in software"},
      {"asked for software", {"software", false, true}, true, false, "SDL_RENDER_DRIVER=software"},
      {"asked in capitals", {"Software", false, true}, true, false, "SDL_RENDER_DRIVER=Software"},
      {"asked for GL without a GPU: GL, unchecked",
       {"opengl", false, false},
       false,
       false,
       "SDL_RENDER_DRIVER=opengl"},
      {"the browser keeps WebGL", {"", true, false}, false, false, ""},
      {"the browser asked for software",
       {"software", true, true},
       true,
       false,
       "SDL_RENDER_DRIVER=software"},
  };
  for (const Case& c : cases) {
    const auto choice = ChooseRenderer(c.facts);
    EXPECT_EQ(choice.software, c.software) << c.name;
    EXPECT_EQ(choice.checkAfter, c.checkAfter) << c.name;
    EXPECT_EQ(choice.reason, c.reason) << c.name;
  }
}

TEST(RendererChoice, SoftwareRasterisersByTheirGlRendererNames) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  // Some names are near misses. "LLVM" also occurs in a real GPU's name, so it proves nothing
  // alone; "SWR" counts as a separate word but not inside "SWRaster"; an empty name is not taken
  // for software.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"Gallium 0.4 on SWR", true},
      {"SWRaster of another vendor", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::sdl::SoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace

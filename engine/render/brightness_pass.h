// The player's brightness setting as the last step of the 3D view: the view is
// drawn into a texture and copied on with a gamma curve (out = in^(1/b)), so
// dark rooms open up (b > 1) or sink (b < 1) without the interface changing.
// At the default 1.0 nothing extra is drawn. Needs a current GL ES 3 context.
#pragma once

#include <memory>
#include <string>

namespace morva {

class BrightnessPass {
public:
    BrightnessPass();
    ~BrightnessPass();
    BrightnessPass(const BrightnessPass&) = delete;
    BrightnessPass& operator=(const BrightnessPass&) = delete;

    // Compiles the copy shader; false and `error` when the context cannot run it.
    bool Init(std::string& error);
    // Whether a brightness needs the pass (anything but 1.0).
    static bool Needed(float brightness);
    // The framebuffer the 3D view should be drawn into at this size, or 0 when the
    // pass cannot run (the view then goes straight on, unchanged).
    unsigned Begin(int width, int height);
    // Copies what was drawn since Begin into `destination` (a framebuffer of the same size) with the gamma step.
    void End(unsigned destination, int width, int height, float brightness);

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
};

}  // namespace morva

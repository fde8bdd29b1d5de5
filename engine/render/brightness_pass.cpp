/*
 * Applies a gamma curve to a finished picture by having it drawn into an offscreen texture, then
 * copying that texture to the destination with one large triangle. Init must succeed first, since
 * Begin answers 0 without a program. Begin makes or reuses a colour and depth target for the given
 * size, and End samples its colour texture. Both work on the GL names held in Gl, so the context
 * that made them must be current there and in the destructor.
 */
#include "engine/render/brightness_pass.h"

#include <GLES3/gl3.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"

namespace morva {

namespace {

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so the corners land at (-1,-1), (3,-1)
// and (-1,3) and the triangle covers the screen without any vertex buffer.
const char* kCopyVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    // One triangle over the whole screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uView;
uniform float uExponent;
void main() {
    vec4 c = texture(uView, vUv);
    fragColor = vec4(pow(c.rgb, vec3(uExponent)), c.a);
}
)";

}  // namespace

struct BrightnessPass::Gl {
    GLuint program = 0, vao = 0;
    GLint view = -1, exponent = -1;
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    bool broken = false;  // the target could not be made: reported once, the pass is skipped

    // Zeroing the names and the size makes the next Begin build a new target instead of returning
    // a deleted one.
    void FreeTarget() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (colour) glDeleteTextures(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
        framebuffer = colour = depth = 0;
        width = height = 0;
    }
};

BrightnessPass::BrightnessPass() : gl_(std::make_unique<Gl>()) {}

BrightnessPass::~BrightnessPass() {
    gl_->FreeTarget();
    if (gl_->program) glDeleteProgram(gl_->program);
    if (gl_->vao) glDeleteVertexArrays(1, &gl_->vao);
}

bool BrightnessPass::Init(std::string& error) {
    GLuint p = LinkProgram(kCopyVertex, kCopyFragment, "brightness", error);
    if (!p) return false;
    gl_->program = p;
    gl_->view = glGetUniformLocation(p, "uView");
    gl_->exponent = glGetUniformLocation(p, "uExponent");
    glGenVertexArrays(1, &gl_->vao);
    return true;
}

bool BrightnessPass::Needed(float brightness) { return std::fabs(brightness - 1.0f) > 1e-3f; }

unsigned BrightnessPass::Begin(int width, int height) {
    Gl& g = *gl_;
    if (!g.program || g.broken) return 0;
    // The target is kept while the size stays the same. This path binds nothing, so the caller has
    // to bind the returned framebuffer itself.
    if (g.framebuffer && g.width == width && g.height == height) return g.framebuffer;
    g.FreeTarget();
    glGenTextures(1, &g.colour);
    glBindTexture(GL_TEXTURE_2D, g.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warn("the brightness setting cannot be shown on this GPU (no texture target); the view stays as drawn");
        g.FreeTarget();
        // Stays set for the life of this object, so later calls return 0 at once and the warning
        // is not repeated.
        g.broken = true;
        return 0;
    }
    g.width = width;
    g.height = height;
    return g.framebuffer;
}

void BrightnessPass::End(unsigned destination, int width, int height, float brightness) {
    Gl& g = *gl_;
    if (!g.framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(g.program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.colour);
    glUniform1i(g.view, 0);
    // Brightness must be above zero. At 2.0 the exponent is 0.5, so a channel of 0.25 comes out as
    // 0.5.
    glUniform1f(g.exponent, 1.0f / brightness);
    glBindVertexArray(g.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace morva

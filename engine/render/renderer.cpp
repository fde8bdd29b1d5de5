#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/brightness_pass.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"

namespace morva {

namespace {

constexpr int kMaxLights = 8;
// GPU copies not used for this many frames are freed.
constexpr uint64_t kEvictAfterFrames = 300;

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uLit;
uniform int uUseVertexColour;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // position, range
uniform vec4 uLightColor[8];  // colour times intensity, kind (0 point, 1 spot, 2 directional)
uniform vec4 uLightDir[8];    // direction the light shines, cosine of the cone's half angle
uniform vec4 uFog;            // on, start, end
uniform vec3 uFogColor;
void main() {
    vec4 base = clamp(uColor, 0.0, 1.0);
    if (uUseTex == 1) base *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
    if (uUseVertexColour == 1) base *= vColor;
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 toLight;
            float att = 1.0;
            if (uLightColor[i].w > 1.5) {
                toLight = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                toLight = d / max(dist, 1e-4);
                float k = clamp(1.0 - (dist * dist) / (uLightPos[i].w * uLightPos[i].w), 0.0, 1.0);
                att = k * k;
                if (uLightColor[i].w > 0.5) {
                    float c = dot(-toLight, uLightDir[i].xyz);
                    float outer = uLightDir[i].w;
                    att *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
                }
            }
            light += uLightColor[i].rgb * att * max(dot(n, toLight), 0.0);
        }
        rgb = base.rgb * light;
    }
    rgb += uEmission;
    if (uFog.x > 0.5) {
        float dist = distance(vWorld, uCameraPos);
        float f = clamp((uFog.z - dist) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
        rgb = mix(uFogColor, rgb, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform int uMode;  // 0 plain colour, 1 texture, 2 glyph coverage
void main() {
    vec4 c = clamp(vColor, 0.0, 1.0);
    if (uMode == 1) c *= texture(uTex, vUv);
    else if (uMode == 2) c.a *= texture(uTex, vUv).r;
    fragColor = c;
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct MeshUniforms {
    GLint model, viewProj, normalMat, uvScaleOffset, tex, useTex, lit, useVertexColour, color, emission, ambient,
        cameraPos, lightCount, lightPos, lightColor, lightDir, fog, fogColor;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
    int filterQuality = -1;
    bool repeat = true;
    uint64_t lastUsed = 0;
};

struct Plane {
    Vec3 n;
    float d;
};

struct DrawItem {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const GpuMesh* gpu;
    SubMesh sub;
    const Material* material;
    int queue;
    float distance;
    Mat4 model;
    Bounds bounds;
};

struct LightInfo {
    Light::Kind kind;
    Vec3 position, direction;
    Color color;
    float range, cosHalfAngle;
};

Mat4 NormalMatrixSource(const Mat4& model) { return model.Inverse(); }

}  // namespace

// ---- RenderTarget ----

RenderTarget::RenderTarget(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warn("offscreen target " + std::to_string(width_) + "x" + std::to_string(height_) + " is not usable");
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTarget::~RenderTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// ---- Renderer ----

struct Renderer::Impl {
    GLuint meshProgram = 0, overlayProgram = 0;
    MeshUniforms u{};
    GLint overlayScreen = -1, overlayTex = -1, overlayMode = -1;
    GLuint overlayVao = 0, overlayVbo = 0;
    GLuint atlasTex = 0;
    uint64_t atlasVersion = 0;
    int atlasSize = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unique_ptr<RenderTarget> sceneTarget;  // the 3D view at reduced resolution
    BrightnessPass brightness;                  // the player's brightness, last on the 3D view
    uint64_t frame = 0;

    std::vector<DrawItem> items;
    std::vector<LightInfo> lights;

    // Particles: camera-facing soft dots rebuilt every frame.
    GLuint particleVao = 0, particleVbo = 0;
    std::unique_ptr<Texture> particleDot;
    std::vector<MeshVertex> particleVertices;

    ~Impl() {
        for (auto& [id, m] : meshes) Free(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.tex);
        if (atlasTex) glDeleteTextures(1, &atlasTex);
        if (overlayVbo) glDeleteBuffers(1, &overlayVbo);
        if (particleVbo) glDeleteBuffers(1, &particleVbo);
        if (particleVao) glDeleteVertexArrays(1, &particleVao);
        if (overlayVao) glDeleteVertexArrays(1, &overlayVao);
        if (meshProgram) glDeleteProgram(meshProgram);
        if (overlayProgram) glDeleteProgram(overlayProgram);
    }

    static void Free(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    const GpuMesh* Upload(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.id()];
        g.lastUsed = frame;
        if (g.vao && g.version == mesh.version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glBindVertexArray(0);
        g.version = mesh.version();
        return &g;
    }

    GLuint Bind(const Texture& t, const QualityLevel& q, int quality) {
        GpuTexture& g = textures[t.id()];
        g.lastUsed = frame;
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        if (g.version != t.version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
            glGenerateMipmap(GL_TEXTURE_2D);
            g.version = t.version();
            g.filterQuality = -1;
        }
        if (g.filterQuality != quality || g.repeat != t.repeat) {
            GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, q.smoothTextures ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, q.smoothTextures ? GL_LINEAR : GL_NEAREST);
            g.filterQuality = quality;
            g.repeat = t.repeat;
        }
        return g.tex;
    }

    // Draws every living particle of the world as a quad facing the camera, blended, farthest first.
    int DrawParticles(World& world, Camera& cam, const MeshUniforms& u, const QualityLevel& q, int quality) {
        struct Dot {
            const Particle* p;
            float distance;
        };
        std::vector<Dot> dots;
        Vec3 eye = cam.transform().position();
        for (ParticleSystem* ps : world.FindComponents<ParticleSystem>())
            if (ps->isActiveAndEnabled())
                for (const Particle& p : ps->particles()) dots.push_back({&p, Distance(eye, p.position)});
        if (dots.empty()) return 0;
        std::sort(dots.begin(), dots.end(), [](const Dot& a, const Dot& b) { return a.distance > b.distance; });
        if (!particleDot) {
            // A round dot fading to its edge.
            particleDot = std::make_unique<Texture>(32, 32);
            particleDot->repeat = false;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    float dx = (x + 0.5f) / 16 - 1, dy = (y + 0.5f) / 16 - 1;
                    float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                    particleDot->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
                }
        }
        Vec3 right = cam.transform().right(), up = cam.transform().up(), back = -cam.transform().forward();
        particleVertices.clear();
        for (const Dot& d : dots) {
            const Particle& p = *d.p;
            float h = p.size * 0.5f;
            Vec3 c = p.position;
            Vec3 corners[4] = {c - right * h - up * h, c + right * h - up * h, c + right * h + up * h, c - right * h + up * h};
            Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3}) particleVertices.push_back({corners[k], back, uvs[k], p.color});
        }
        if (!particleVao) {
            glGenVertexArrays(1, &particleVao);
            glGenBuffers(1, &particleVbo);
            glBindVertexArray(particleVao);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
            const GLsizei stride = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        }
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices.size() * sizeof(MeshVertex)), particleVertices.data(),
                     GL_STREAM_DRAW);
        Mat4 identity;
        float nm[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &identity.m[0][0]);
        glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, nm);
        glUniform4f(u.uvScaleOffset, 1, 1, 0, 0);
        glUniform4f(u.color, 1, 1, 1, 1);
        glUniform3f(u.emission, 0, 0, 0);
        glUniform1i(u.lit, 0);
        glUniform1i(u.useVertexColour, 1);
        Bind(*particleDot, q, quality);
        glUniform1i(u.useTex, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleVertices.size()));
        glBindVertexArray(0);
        return 1;
    }

    void Evict() {
        for (auto it = meshes.begin(); it != meshes.end();)
            if (frame - it->second.lastUsed > kEvictAfterFrames) {
                Free(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        for (auto it = textures.begin(); it != textures.end();)
            if (frame - it->second.lastUsed > kEvictAfterFrames) {
                glDeleteTextures(1, &it->second.tex);
                it = textures.erase(it);
            } else {
                ++it;
            }
    }
};

namespace {
// CPU seconds this thread has used (time spent waiting for the GPU does not count).
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::vector<Renderer::OverlayPass>& OverlayPasses() {
    static std::vector<Renderer::OverlayPass> passes;
    return passes;
}

std::array<Plane, 6> FrustumPlanes(const Mat4& vp) {
    auto row = [&](int r) { return std::array<float, 4>{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<Plane, 6> planes;
    int i = 0;
    for (int sign : {1, -1})
        for (auto* r : {&r0, &r1, &r2}) {
            Vec3 n{r3[0] + sign * (*r)[0], r3[1] + sign * (*r)[1], r3[2] + sign * (*r)[2]};
            float d = r3[3] + sign * (*r)[3];
            float len = n.Length();
            planes[i++] = {n / (len > 0 ? len : 1), d / (len > 0 ? len : 1)};
        }
    return planes;
}

bool Outside(const std::array<Plane, 6>& planes, const Bounds& b) {
    Vec3 c = b.Centre();
    float r = b.Extents().Length();
    for (const Plane& p : planes)
        if (Dot(p.n, c) + p.d < -r) return true;
    return false;
}

// How much a light matters to an object: nearer and brighter lights first.
float Influence(const LightInfo& l, const Bounds& b) {
    if (l.kind == Light::Kind::Directional) return 1e9f;
    // Distance from the light to the nearest point of the object's box.
    Vec3 nearest{Clamp(l.position.x, b.min.x, b.max.x), Clamp(l.position.y, b.min.y, b.max.y),
                 Clamp(l.position.z, b.min.z, b.max.z)};
    float d = Distance(l.position, nearest);
    if (d > l.range) return -1;
    float brightness = l.color.r + l.color.g + l.color.b;
    return brightness * (1 - d / l.range);
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::AddOverlayPass(OverlayPass pass) { OverlayPasses().push_back(std::move(pass)); }

bool Renderer::Init(std::string& error) {
    Impl& m = *impl_;
    m.meshProgram = Link(kMeshVertex, kMeshFragment, error);
    if (!m.meshProgram) return false;
    m.overlayProgram = Link(kOverlayVertex, kOverlayFragment, error);
    if (!m.overlayProgram) return false;
    if (std::string why; !m.brightness.Init(why)) Log::Warn(why + "; the brightness setting has no effect");
    GLuint p = m.meshProgram;
    m.u = {glGetUniformLocation(p, "uModel"),      glGetUniformLocation(p, "uViewProj"),
           glGetUniformLocation(p, "uNormalMat"),  glGetUniformLocation(p, "uUvScaleOffset"),
           glGetUniformLocation(p, "uTex"),        glGetUniformLocation(p, "uUseTex"),
           glGetUniformLocation(p, "uLit"),        glGetUniformLocation(p, "uUseVertexColour"),
           glGetUniformLocation(p, "uColor"),      glGetUniformLocation(p, "uEmission"),
           glGetUniformLocation(p, "uAmbient"),    glGetUniformLocation(p, "uCameraPos"),
           glGetUniformLocation(p, "uLightCount"), glGetUniformLocation(p, "uLightPos"),
           glGetUniformLocation(p, "uLightColor"), glGetUniformLocation(p, "uLightDir"),
           glGetUniformLocation(p, "uFog"),        glGetUniformLocation(p, "uFogColor")};
    m.overlayScreen = glGetUniformLocation(m.overlayProgram, "uScreen");
    m.overlayTex = glGetUniformLocation(m.overlayProgram, "uTex");
    m.overlayMode = glGetUniformLocation(m.overlayProgram, "uMode");
    glGenVertexArrays(1, &m.overlayVao);
    glGenBuffers(1, &m.overlayVbo);
    glBindVertexArray(m.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.overlayVbo);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    return true;
}

void Renderer::RenderFrame(World& world, int width, int height, RenderTarget* target) {
    const double started = ThreadCpuSeconds();
    Impl& m = *impl_;
    stats_ = {};
    ++m.frame;
    width = std::max(1, width);
    height = std::max(1, height);
    RenderModule& module = world.GetModule<RenderModule>();
    const int quality = module.quality();
    const QualityLevel q = RenderModule::Level(quality);
    const RenderSettings& settings = world.renderSettings();
    GLuint outFbo = target ? target->framebuffer() : 0;

    // The 3D view: straight into the output, or at reduced resolution and scaled up.
    int sceneW = width, sceneH = height;
    GLuint sceneFbo = outFbo;
    if (q.resolutionScale < 0.999f) {
        sceneW = std::max(1, int(width * q.resolutionScale));
        sceneH = std::max(1, int(height * q.resolutionScale));
        if (!m.sceneTarget || m.sceneTarget->width() != sceneW || m.sceneTarget->height() != sceneH)
            m.sceneTarget = std::make_unique<RenderTarget>(sceneW, sceneH);
        if (m.sceneTarget->valid()) sceneFbo = m.sceneTarget->framebuffer();
        else sceneW = width, sceneH = height;
    }
    // The player's brightness: the view goes through a texture and a gamma step.
    const float brightness = module.brightness();
    GLuint viewFbo = BrightnessPass::Needed(brightness) ? m.brightness.Begin(sceneW, sceneH) : 0;
    if (!viewFbo) viewFbo = sceneFbo;
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo);
    glViewport(0, 0, sceneW, sceneH);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Lights of the scene.
    m.lights.clear();
    for (Light* l : world.FindComponents<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        LightInfo info;
        info.kind = l->GetKind();
        info.position = l->transform().position();
        info.direction = l->transform().forward();
        info.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        info.range = std::max(0.01f, l->range);
        info.cosHalfAngle = std::cos(Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad);
        m.lights.push_back(info);
    }

    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : world.FindComponents<MeshRenderer>())
        if (r->isActiveAndEnabled()) renderers.push_back(r);

    glUseProgram(m.meshProgram);
    glUniform1i(m.u.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform3f(m.u.ambient, settings.ambient.r, settings.ambient.g, settings.ambient.b);
    glUniform3f(m.u.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    for (Camera* cam : module.CamerasInDrawOrder()) {
        ++stats_.cameras;
        if (cam->clearFlags == "colour" || cam->clearFlags == "color") {
            glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam->clearFlags == "depth") {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        } else if (cam->clearFlags != "nothing") {
            Log::WarnOnce("camera \"" + cam->gameObject().Path() + "\": unknown clearFlags \"" + cam->clearFlags +
                          "\" (colour, depth, nothing); clears colour");
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        Mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
        auto planes = FrustumPlanes(viewProj);
        Vec3 camPos = cam->transform().position();
        glUniformMatrix4fv(m.u.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
        glUniform3f(m.u.cameraPos, camPos.x, camPos.y, camPos.z);
        glUniform4f(m.u.fog, settings.fog ? 1.0f : 0.0f, settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 1e-3f), 0);

        m.items.clear();
        for (MeshRenderer* r : renderers) {
            const Mesh* mesh = r->GetMesh();
            if (!mesh || mesh->indices.empty()) continue;
            Bounds wb = r->worldBounds();
            if (Outside(planes, wb)) {
                ++stats_.objectsCulled;
                continue;
            }
            ++stats_.objectsDrawn;
            const GpuMesh* gpu = m.Upload(*mesh);
            Mat4 model = r->transform().localToWorldMatrix();
            float dist = Distance(camPos, wb.Centre());
            const std::vector<Material>& mats =
                !r->materials.empty() ? r->materials
                : (r->model ? r->model->materials : r->materials);
            static const Material kDefault;
            int slots = std::max<int>(1, int(mats.size()));
            for (int s = 0; s < slots; ++s) {
                const Material* mat = mats.empty() ? &kDefault : &mats[s];
                SubMesh sub = mesh->subMeshes[std::min<size_t>(s, mesh->subMeshes.size() - 1)];
                m.items.push_back({r, mesh, gpu, sub, mat, mat->renderQueue(), dist, model, wb});
            }
        }
        std::stable_sort(m.items.begin(), m.items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            bool blended = a.queue >= 2500;
            return blended ? a.distance > b.distance : a.distance < b.distance;
        });

        std::vector<std::pair<float, int>> ranked;
        for (const DrawItem& it : m.items) {
            const Material& mat = *it.material;
            const Shader& sh = mat.shader();
            bool blended = sh.blended() || it.queue >= 2500;
            if (blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glEnable(GL_CULL_FACE);
            }
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glUniformMatrix4fv(m.u.model, 1, GL_FALSE, &it.model.m[0][0]);
            Mat4 inv = NormalMatrixSource(it.model);
            float nm[9];
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) nm[c * 3 + r] = inv.m[r][c];  // transpose of the inverse
            glUniformMatrix3fv(m.u.normalMat, 1, GL_FALSE, nm);
            glUniform4f(m.u.uvScaleOffset, mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                        mat.mainTextureOffset.y);
            glUniform4f(m.u.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
            glUniform3f(m.u.emission, mat.emission.r, mat.emission.g, mat.emission.b);
            glUniform1i(m.u.lit, sh.lit() ? 1 : 0);
            glUniform1i(m.u.useVertexColour, sh.usesVertexColour() ? 1 : 0);
            if (Texture* tex = mat.mainTexture.get()) {
                m.Bind(*tex, q, quality);
                glUniform1i(m.u.useTex, 1);
            } else {
                glUniform1i(m.u.useTex, 0);
            }
            if (sh.lit()) {
                ranked.clear();
                for (int i = 0; i < int(m.lights.size()); ++i) {
                    float inf = Influence(m.lights[i], it.bounds);
                    if (inf > 0) ranked.push_back({inf, i});
                }
                std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
                int count = std::min<int>({int(ranked.size()), q.maxLightsPerObject, kMaxLights});
                float pos[kMaxLights * 4], col[kMaxLights * 4], dir[kMaxLights * 4];
                for (int i = 0; i < count; ++i) {
                    const LightInfo& l = m.lights[ranked[i].second];
                    float kind = l.kind == Light::Kind::Point ? 0.0f : l.kind == Light::Kind::Spot ? 1.0f : 2.0f;
                    float p[4] = {l.position.x, l.position.y, l.position.z, l.range};
                    float c[4] = {l.color.r, l.color.g, l.color.b, kind};
                    float d[4] = {l.direction.x, l.direction.y, l.direction.z, l.cosHalfAngle};
                    std::copy(p, p + 4, pos + i * 4);
                    std::copy(c, c + 4, col + i * 4);
                    std::copy(d, d + 4, dir + i * 4);
                }
                glUniform1i(m.u.lightCount, count);
                if (count) {
                    glUniform4fv(m.u.lightPos, count, pos);
                    glUniform4fv(m.u.lightColor, count, col);
                    glUniform4fv(m.u.lightDir, count, dir);
                }
            }
            glBindVertexArray(it.gpu->vao);
            glDrawElements(GL_TRIANGLES, GLsizei(it.sub.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(it.sub.firstIndex) * sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
        glBindVertexArray(0);
        stats_.drawCalls += m.DrawParticles(world, *cam, m.u, q, quality);
    }

    if (viewFbo != sceneFbo) m.brightness.End(sceneFbo, sceneW, sceneH, brightness);

    // Scale the reduced view up into the output.
    if (sceneFbo != outFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outFbo);
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
    }

    // The overlay: the UI on top of everything.
    for (auto& pass : OverlayPasses()) pass(world, overlay_, width, height);
    if (!overlay_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m.overlayProgram);
        glUniform2f(m.overlayScreen, float(width), float(height));
        glUniform1i(m.overlayTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(m.overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, m.overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay_.vertices().size() * sizeof(OverlayVertex)),
                     overlay_.vertices().data(), GL_STREAM_DRAW);
        GlyphAtlas& atlas = overlay_.atlas();
        if (!m.atlasTex) glGenTextures(1, &m.atlasTex);
        if (m.atlasVersion != atlas.version() || m.atlasSize != atlas.size()) {
            glBindTexture(GL_TEXTURE_2D, m.atlasTex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            m.atlasVersion = atlas.version();
            m.atlasSize = atlas.size();
        }
        for (const OverlayBatch& b : overlay_.batches()) {
            if (!b.vertexCount) continue;
            int mode = 0;
            if (b.source == OverlayBatch::Source::GlyphAtlas) {
                glBindTexture(GL_TEXTURE_2D, m.atlasTex);
                mode = 2;
            } else if (b.source == OverlayBatch::Source::Texture && b.texture) {
                m.Bind(*b.texture, q, quality);
                mode = 1;
            }
            glUniform1i(m.overlayMode, mode);
            glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
            ++stats_.drawCalls;
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    overlay_.Clear();
    m.Evict();
    stats_.cpuMilliseconds = (ThreadCpuSeconds() - started) * 1000.0;
}

std::vector<uint8_t> Renderer::ReadPixels(int width, int height, RenderTarget* target) {
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[size_t(height - 1 - y) * stride], stride, &out[size_t(y) * stride]);
    return out;
}

bool Renderer::SaveScreenshot(const std::string& path, int width, int height, RenderTarget* target, std::string& error) {
    std::vector<uint8_t> pixels = ReadPixels(width, height, target);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // a screenshot is opaque
    return WritePng(path, width, height, pixels, error);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    if (rgba.size() != size_t(width) * height * 4) {
        error = "screenshot has the wrong number of pixels";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace morva

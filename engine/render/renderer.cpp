#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/render/frame_stats.h"
#include "engine/render/gl_program.h"
#include "engine/render/camera.h"
#include "engine/render/brightness_pass.h"
#include "engine/render/light.h"
#include "engine/render/light_ranking.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/scene_components.h"
#include "engine/render/static_batches.h"
#include "engine/render/visibility.h"

namespace morva {

namespace {

constexpr int kMaxLights = kMostLights;
// A part whose box's half-diagonal exceeds this share of its distance counts as
// large on screen (about a fifth of the view's height at 60 degrees); lowering
// it puts more parts in the depth pass, dearer per draw, cheaper per pixel.
constexpr float kOccluderSize = 0.2f;
// Bytes of freed memory the C heap keeps at its top instead of handing back to
// the system, and the block size from which blocks are mapped on their own. A
// software GL driver allocates and frees its triangle bins every frame; with the
// C library's defaults (128 KiB each) the heap shrinks after each frame and grows
// again in the next, and every page it touches anew is a fault (a third of the
// drawing thread's time on a busy machine). Raising them keeps up to this much
// memory resident that is not in use; lowering them brings the faults back.
constexpr int kHeapKeptBytes = 32 << 20;
constexpr int kHeapMappedBlockBytes = 4 << 20;
// GPU copies not used for this many frames are freed.
constexpr uint64_t kEvictAfterFrames = 300;
// Metres: a light's range is at least this, so its falloff never divides by zero.
constexpr float kShortestLightRange = 0.01f;
// Degrees: spot cones are kept within these, so the cone's cosine stays meaningful.
constexpr float kNarrowestSpot = 1.0f, kWidestSpot = 179.0f;
// Metres: a part nearer the eye than this counts as this near when judging its size on screen.
constexpr float kNearestDistance = 0.01f;
// Metres: a directional light is drawn as a point this far away, so its rays are parallel.
constexpr float kDirectionalDistance = 1e5f;
// Metres: the fog's end lies at least this far past its start.
constexpr float kShortestFog = 1e-3f;

// The mesh shaders are compiled per variant: what the material needs (lit,
// textured, vertex colours), whether fog is on, and how many lights reach the
// object, so that the light loop has a fixed length and a pixel does no work
// it does not show. Per-object data (the model and normal matrices) comes per
// instance, so identical parts sharing a material draw in one call.
const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormalMat0;
layout(location = 9) in vec3 aNormalMat1;
layout(location = 10) in vec3 aNormalMat2;
uniform mat4 uViewProj;
uniform vec4 uUvScaleOffset;
invariant gl_Position;
#if defined(LIT) || defined(FOG)
out vec3 vWorld;
#endif
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef VERTEX_COLOUR
out vec4 vColor;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 w = model * vec4(aPos, 1.0);
#if defined(LIT) || defined(FOG)
    vWorld = w.xyz;
#endif
#ifdef LIT
    vNormal = mat3(aNormalMat0, aNormalMat1, aNormalMat2) * aNormal;
#endif
#ifdef TEXTURED
    vec2 uv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
#endif
#ifdef VERTEX_COLOUR
    vColor = aColor;
#endif
    gl_Position = uViewProj * w;
}
)";

// Lights come as position and 1/range^2, colour times intensity, and the
// direction with the cone's cosine; spot lights come first (SPOTS of them),
// the others need no cone. A directional light stands far away with no falloff,
// so one formula serves it and the point lights.
const char* kMeshFragmentBody = R"(
precision highp float;
#if defined(LIT) || defined(FOG)
in vec3 vWorld;
#endif
#ifdef LIT
in vec3 vNormal;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef VERTEX_COLOUR
in vec4 vColor;
#endif
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
#ifdef LIT
uniform vec3 uAmbient;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform vec4 uLightDir[LIGHTS];
#endif
#endif
#ifdef FOG
uniform vec3 uCameraPos;
uniform vec2 uFog;  // start, end
uniform vec3 uFogColor;
#endif
void main() {
    vec4 base = clamp(uColor, 0.0, 1.0);
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
#ifdef VERTEX_COLOUR
    base *= vColor;
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
#if SPOTS > 0
    for (int i = 0; i < SPOTS; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist2 = dot(d, d);
        vec3 toLight = d * inversesqrt(max(dist2, 1e-8));
        float k = clamp(1.0 - dist2 * uLightPos[i].w, 0.0, 1.0);
        float outer = uLightDir[i].w;
        float cone = smoothstep(outer, outer * 0.75 + 0.25, dot(-toLight, uLightDir[i].xyz));
        light += uLightColor[i] * (k * k * cone * max(dot(n, toLight), 0.0));
    }
#endif
#if LIGHTS > SPOTS
    for (int i = SPOTS; i < LIGHTS; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist2 = dot(d, d);
        vec3 toLight = d * inversesqrt(max(dist2, 1e-8));
        float k = clamp(1.0 - dist2 * uLightPos[i].w, 0.0, 1.0);
        light += uLightColor[i] * (k * k * max(dot(n, toLight), 0.0));
    }
#endif
    rgb *= light;
#endif
    rgb += uEmission;
#ifdef FOG
    float f = clamp((uFog.y - distance(vWorld, uCameraPos)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    rgb = mix(uFogColor, rgb, f);
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// The depth pre-pass draws with the mesh vertex shader itself, none of its
// options defined, so its positions are the shaded pass's to the bit; it writes
// no colour, so the shaded pass only runs for pixels that are seen.
const char* kDepthFragment = R"(#version 300 es
precision lowp float;
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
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

// Which mesh shader an object needs (see the variants above).
struct VariantKey {
    int lights = 0;  // 0 .. kMaxLights
    int spots = 0;   // how many of them (the first ones) are spot lights
    bool lit = false, textured = false, vertexColour = false, fog = false;
    uint32_t Packed() const {
        return uint32_t(lights) | uint32_t(spots) << 4 | (lit ? 256u : 0u) | (textured ? 512u : 0u) |
               (vertexColour ? 1024u : 0u) | (fog ? 2048u : 0u);
    }
};

struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, uvScaleOffset = -1, tex = -1, color = -1, emission = -1, ambient = -1, cameraPos = -1,
          lightPos = -1, lightColor = -1, lightDir = -1, fog = -1, fogColor = -1;
    // What this program was last given, so that repeats are not sent again.
    uint64_t view = 0;  // the camera pass its per-view values belong to
    std::array<float, 12> material{};
    bool materialSet = false;
    uint64_t lightsView = 0;
    std::array<int, kMaxLights> lights{};
};

// GL state as last set by the renderer, so that nothing is set twice in a row.
// Forgotten at the start of each frame (other code may have touched the context).
struct GlState {
    int blend = -1, depthMask = -1, colourMask = -1, cull = -1, depthTest = -1;
    GLenum depthFunc = 0;
    GLuint program = ~0u, vao = ~0u, texture = ~0u;

    static void Toggle(int& cached, bool on, GLenum cap) {
        if (cached == int(on)) return;
        on ? glEnable(cap) : glDisable(cap);
        cached = on;
    }
    void Blend(bool on) {
        if (blend == int(on)) return;
        Toggle(blend, on, GL_BLEND);
        if (on) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void Cull(bool on) { Toggle(cull, on, GL_CULL_FACE); }
    void DepthTest(bool on) { Toggle(depthTest, on, GL_DEPTH_TEST); }
    void DepthMask(bool on) {
        if (depthMask != int(on)) glDepthMask(on ? GL_TRUE : GL_FALSE), depthMask = on;
    }
    void ColourMask(bool on) {
        if (colourMask != int(on)) glColorMask(on, on, on, on), colourMask = on;
    }
    void DepthFunc(GLenum f) {
        if (depthFunc != f) glDepthFunc(f), depthFunc = f;
    }
    void UseProgram(GLuint p) {
        if (program != p) glUseProgram(p), program = p;
    }
    void BindVertexArray(GLuint v) {
        if (vao != v) glBindVertexArray(v), vao = v;
    }
    void BindTexture(GLuint t) {
        if (texture != t) glBindTexture(GL_TEXTURE_2D, t), texture = t;
    }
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

// One material slot of one object in one camera's view.
struct DrawItem {
    const GpuMesh* gpu;
    SubMesh sub;
    const Material* material;
    GLuint texture;  // 0: none
    VariantKey variant;
    int queue;
    bool blended;
    bool occluder;  // large on screen: drawn in the depth pre-pass
    float distance;
    int instance;  // into the frame's per-object matrices
    std::array<int, kMaxLights> lights;
};

// Per-object data of an instanced draw: model matrix, then the normal matrix's columns.
constexpr int kInstanceFloats = 16 + 9;

// Whether two items can be one instanced draw.
bool SameDraw(const DrawItem& a, const DrawItem& b) {
    return a.variant.Packed() == b.variant.Packed() && a.gpu == b.gpu && a.sub.firstIndex == b.sub.firstIndex &&
           a.sub.indexCount == b.sub.indexCount && a.texture == b.texture && a.blended == b.blended &&
           a.occluder == b.occluder &&
           std::equal(a.lights.begin(), a.lights.begin() + a.variant.lights, b.lights.begin()) &&
           (a.material == b.material || MaterialValues(*a.material) == MaterialValues(*b.material));
}

// Opaque items by what they need, so that equal ones lie together and state changes least.
bool StateOrder(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.occluder != b.occluder) return a.occluder;
    if (a.variant.Packed() != b.variant.Packed()) return a.variant.Packed() < b.variant.Packed();
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.gpu != b.gpu) return a.gpu < b.gpu;
    if (a.sub.firstIndex != b.sub.firstIndex) return a.sub.firstIndex < b.sub.firstIndex;
    if (a.lights != b.lights) return a.lights < b.lights;
    if (a.material != b.material) {
        auto ma = MaterialValues(*a.material), mb = MaterialValues(*b.material);
        if (ma != mb) return ma < mb;
    }
    return a.distance < b.distance;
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

// What every step of one frame reads, and the counters they add to.
struct FrameContext {
    World& world;
    int quality;
    QualityLevel q;
    const RenderSettings& settings;
    int maxLights;  // lights per object at this quality level
    RenderStats& stats;
};

// Where a frame's 3D view is drawn and where it ends up.
struct ViewTargets {
    GLuint out = 0;    // the window or the caller's target
    GLuint scene = 0;  // the 3D view at its resolution: `out`, or the reduced target scaled up into it
    GLuint view = 0;   // where the cameras draw: `scene`, or the brightness pass's texture
    int width = 0, height = 0;  // of `scene` and `view`
};

// One camera's pass: how it projects and where it stands.
struct CameraPass {
    Mat4 viewProj;
    std::array<Plane, 6> planes;
    Vec3 eye;
};

// Equal items one after another, drawn in one instanced call.
struct DrawRun {
    const DrawItem* item;
    int firstInstance, count;
    float nearest;  // metres from the eye to the nearest one's centre
};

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
    GLuint overlayProgram = 0;
    GLuint depthProgram = 0;
    GLint depthViewProj = -1;
    std::unordered_map<uint32_t, MeshProgram> programs;  // by VariantKey::Packed, compiled when first needed
    GlState gl;
    uint64_t view = 0;  // counts camera passes, so programs know when their per-view values are stale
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
    std::vector<const DrawItem*> order;
    std::vector<float> instances;  // kInstanceFloats per object in view
    GLuint instanceVbo = 0;
    std::vector<float> batchInstances;
    std::vector<LightSample> lights;
    std::vector<int> ranked;
    int triangles = 0;  // of the frame being drawn

    // Particles: camera-facing soft dots rebuilt every frame.
    GLuint particleVao = 0, particleVbo = 0;
    std::unique_ptr<Texture> particleDot;
    std::vector<MeshVertex> particleVertices;

    // What the world holds, kept between frames, and the active ones of this frame.
    SceneComponents<Light> sceneLights;
    SceneComponents<MeshRenderer> sceneRenderers;
    SceneComponents<ParticleSystem> sceneParticles;
    std::vector<Light*> activeLights;
    std::vector<MeshRenderer*> renderers;
    std::vector<ParticleSystem*> particleSystems;
    StaticBatches staticBatches;
    RoomVisibility rooms;  // the rooms the camera being drawn sees
    std::vector<MeshRenderer*> alone;  // of the frame's renderers, those drawn on their own
    std::vector<DrawRun> runs;  // the camera pass's draws: opaque ones first, then blended ones
    size_t opaqueRuns = 0;
    std::vector<const DrawRun*> occluders;  // the depth pass's runs, nearest first; kept between frames

    // The steps of a frame, in the order RenderFrame takes them.
    ViewTargets PrepareTargets(const FrameContext& f, float brightness, int width, int height, GLuint outFbo);
    void ClearView(const ViewTargets& t);
    void GatherLights(World& world);
    void ClearForCamera(const Camera& cam);
    void Collect(const FrameContext& f, const CameraPass& pass, const std::vector<MeshRenderer*>& renderers);
    void AddItems(const FrameContext& f, const CameraPass& pass, const MeshRenderer& r, const Mesh& mesh,
                  const Bounds& worldBounds);
    void AddRun(const FrameContext& f, const CameraPass& pass, const StaticBatch& batch, const BatchRun& run);
    void SetLook(DrawItem& it, const FrameContext& f, const Material& mat);
    void MakeRuns(bool nearFirst);
    void DrawDepthPrepass(const FrameContext& f, const CameraPass& pass);
    void DrawShaded(const FrameContext& f, const CameraPass& pass, bool afterPrepass);
    void Draw(const DrawRun& run, RenderStats& stats);
    void FinishView(const ViewTargets& t, float brightness, int width, int height);
    void DrawOverlay(const FrameContext& f, Overlay2D& overlay, GLuint outFbo, int width, int height);

    ~Impl() {
        for (auto& [id, m] : meshes) Free(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.tex);
        if (atlasTex) glDeleteTextures(1, &atlasTex);
        if (overlayVbo) glDeleteBuffers(1, &overlayVbo);
        if (particleVbo) glDeleteBuffers(1, &particleVbo);
        if (particleVao) glDeleteVertexArrays(1, &particleVao);
        if (overlayVao) glDeleteVertexArrays(1, &overlayVao);
        for (auto& [key, p] : programs)
            if (p.id) glDeleteProgram(p.id);
        if (depthProgram) glDeleteProgram(depthProgram);
        if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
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
        // The per-object matrices, one set per instance; where they are read from is set at each draw.
        for (GLuint a = 4; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        gl.vao = 0;
        g.version = mesh.version();
        return &g;
    }

    GLuint Bind(const Texture& t, const QualityLevel& q, int quality) {
        GpuTexture& g = textures[t.id()];
        g.lastUsed = frame;
        if (!g.tex) glGenTextures(1, &g.tex);
        gl.BindTexture(g.tex);
        if (g.version != t.version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
            glGenerateMipmap(GL_TEXTURE_2D);
            g.version = t.version();
            // The GPU has it now; a pattern or file texture is made again if it must be uploaded again.
            t.ReleasePixels();
            g.filterQuality = -1;
        }
        if (g.filterQuality != quality || g.repeat != t.repeat) {
            GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, !q.smoothTextures ? GL_NEAREST_MIPMAP_NEAREST : q.blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, q.smoothTextures ? GL_LINEAR : GL_NEAREST);
            g.filterQuality = quality;
            g.repeat = t.repeat;
        }
        return g.tex;
    }

    // The mesh program for `key`, compiled the first time it is needed; nullptr (reported once) if it cannot be.
    MeshProgram* Program(VariantKey key) {
        auto [it, made] = programs.try_emplace(key.Packed());
        MeshProgram& p = it->second;
        if (!made) return p.id ? &p : nullptr;
        std::string defines = "#version 300 es\n#define LIGHTS " + std::to_string(key.lights) + "\n#define SPOTS " +
                              std::to_string(key.spots) + "\n";
        if (key.lit) defines += "#define LIT\n";
        if (key.textured) defines += "#define TEXTURED\n";
        if (key.vertexColour) defines += "#define VERTEX_COLOUR\n";
        if (key.fog) defines += "#define FOG\n";
        std::string vs = defines + kMeshVertexBody, fs = defines + kMeshFragmentBody, error;
        p.id = LinkProgram(vs.c_str(), fs.c_str(), "mesh", error);
        if (!p.id) {
            Log::Error("mesh shader variant " + std::to_string(key.Packed()) + ": " + error);
            return nullptr;
        }
        auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.viewProj = at("uViewProj");
        p.uvScaleOffset = at("uUvScaleOffset");
        p.tex = at("uTex");
        p.color = at("uColor");
        p.emission = at("uEmission");
        p.ambient = at("uAmbient");
        p.cameraPos = at("uCameraPos");
        p.lightPos = at("uLightPos");
        p.lightColor = at("uLightColor");
        p.lightDir = at("uLightDir");
        p.fog = at("uFog");
        p.fogColor = at("uFogColor");
        gl.UseProgram(p.id);
        if (p.tex >= 0) glUniform1i(p.tex, 0);
        return &p;
    }

    // Makes `p` current with this camera pass's view, ambient and fog.
    void UseForView(MeshProgram& p, const Mat4& viewProj, Vec3 camPos, const RenderSettings& settings) {
        gl.UseProgram(p.id);
        if (p.view == view) return;
        p.view = view;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
        if (p.ambient >= 0) glUniform3f(p.ambient, settings.ambient.r, settings.ambient.g, settings.ambient.b);
        if (p.cameraPos >= 0) glUniform3f(p.cameraPos, camPos.x, camPos.y, camPos.z);
        if (p.fog >= 0) glUniform2f(p.fog, settings.fogStart, std::max(settings.fogEnd, settings.fogStart + kShortestFog));
        if (p.fogColor >= 0) glUniform3f(p.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    }

    // The material's values, unless the program has them already.
    void SetMaterial(MeshProgram& p, const Material& mat) {
        std::array<float, 12> v = MaterialValues(mat);
        if (p.materialSet && p.material == v) return;
        p.material = v;
        p.materialSet = true;
        glUniform4f(p.color, v[0], v[1], v[2], v[3]);
        glUniform3f(p.emission, v[4], v[5], v[6]);
        glUniform4f(p.uvScaleOffset, v[7], v[8], v[9], v[10]);
    }

    // The lights of an item, unless the program has the same ones for this view already.
    void SetLights(MeshProgram& p, const DrawItem& it, Vec3 camPos) {
        const int count = it.variant.lights;
        if (!count) return;
        if (p.lightsView == view && std::equal(it.lights.begin(), it.lights.begin() + count, p.lights.begin())) return;
        p.lightsView = view;
        std::copy(it.lights.begin(), it.lights.begin() + count, p.lights.begin());
        float pos[kMaxLights * 4], col[kMaxLights * 3], dir[kMaxLights * 4];
        for (int i = 0; i < count; ++i) {
            const LightSample& l = lights[it.lights[i]];
            Vec3 at = l.position;
            float inverseRange2 = 1.0f / (l.range * l.range), cone = l.cosHalfAngle;
            if (l.kind == Light::Kind::Directional) {
                at = camPos - l.direction * kDirectionalDistance;  // so far that its rays are parallel, with no falloff
                inverseRange2 = 0;
            }
            if (l.kind != Light::Kind::Spot) cone = -2;  // no cone's edge
            float pv[4] = {at.x, at.y, at.z, inverseRange2};
            float cv[3] = {l.color.r, l.color.g, l.color.b};
            float dv[4] = {l.direction.x, l.direction.y, l.direction.z, cone};
            std::copy(pv, pv + 4, pos + i * 4);
            std::copy(cv, cv + 3, col + i * 3);
            std::copy(dv, dv + 4, dir + i * 4);
        }
        glUniform4fv(p.lightPos, count, pos);
        glUniform3fv(p.lightColor, count, col);
        glUniform4fv(p.lightDir, count, dir);
    }

    // Points the bound vertex array's per-object attributes at instance `first` of the bound instance buffer.
    static void PointInstances(int first) {
        const GLsizei stride = kInstanceFloats * sizeof(float);
        const uintptr_t base = uintptr_t(first) * stride;
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
    }

    // Draws every living particle of the world as a quad facing the camera, blended, farthest first.
    int DrawParticles(World& world, Camera& cam, const Mat4& viewProj, const QualityLevel& q, int quality) {
        struct Dot {
            const Particle* p;
            float distance;
        };
        std::vector<Dot> dots;
        Vec3 eye = cam.transform().position();
        sceneParticles.Active(world, particleSystems);
        for (ParticleSystem* ps : particleSystems)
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
            gl.BindVertexArray(particleVao);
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
        gl.BindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertices.size() * sizeof(MeshVertex)), particleVertices.data(),
                     GL_STREAM_DRAW);
        const RenderSettings& settings = world.renderSettings();
        VariantKey key;
        key.textured = key.vertexColour = true;
        key.fog = settings.fog;
        MeshProgram* program = Program(key);
        if (!program) return 0;
        UseForView(*program, viewProj, eye, settings);
        static const Material kWhite;
        SetMaterial(*program, kWhite);
        // The dots are in world space already: identity matrices for every vertex.
        for (GLuint c = 0; c < 4; ++c) glVertexAttrib4f(4 + c, c == 0, c == 1, c == 2, c == 3);
        for (GLuint c = 0; c < 3; ++c) glVertexAttrib3f(8 + c, c == 0, c == 1, c == 2);
        Bind(*particleDot, q, quality);
        gl.Blend(true);
        gl.DepthMask(false);
        gl.Cull(false);
        gl.DepthTest(true);
        gl.DepthFunc(GL_LEQUAL);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleVertices.size()));
        triangles += int(particleVertices.size() / 3);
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

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::AddOverlayPass(OverlayPass pass) { OverlayPasses().push_back(std::move(pass)); }

namespace {
// Keeps the heap from shrinking and growing again every frame (see kHeapKeptBytes).
void KeepHeapBetweenFrames() {
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_TRIM_THRESHOLD, kHeapKeptBytes);
        mallopt(M_TOP_PAD, kHeapKeptBytes / 8);
        mallopt(M_MMAP_THRESHOLD, kHeapMappedBlockBytes);
        return true;
    }();
    (void)done;
#endif
}
}  // namespace

bool Renderer::Init(std::string& error) {
    KeepHeapBetweenFrames();
    Impl& m = *impl_;
    m.overlayProgram = LinkProgram(kOverlayVertex, kOverlayFragment, "interface", error);
    if (!m.overlayProgram) return false;
    if (std::string why; !m.brightness.Init(why)) Log::Warn(why + "; the brightness setting has no effect");
    const std::string depthVertex = std::string("#version 300 es\n") + kMeshVertexBody;
    m.depthProgram = LinkProgram(depthVertex.c_str(), kDepthFragment, "depth", error);
    if (!m.depthProgram) return false;
    m.depthViewProj = glGetUniformLocation(m.depthProgram, "uViewProj");
    // The commonest variant now, so that a context that cannot run the mesh shaders fails here.
    VariantKey lit;
    lit.lit = lit.textured = true;
    lit.lights = 1;
    if (!m.Program(lit)) {
        error = "the mesh shaders do not compile on this GL context (the log says why)";
        return false;
    }
    glGenBuffers(1, &m.instanceVbo);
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

// The 3D view goes straight into the output, or at reduced resolution to be
// scaled up, and through the brightness pass's texture when the player set one.
ViewTargets Renderer::Impl::PrepareTargets(const FrameContext& f, float brightness, int width, int height,
                                           GLuint outFbo) {
    ViewTargets t{outFbo, outFbo, 0, width, height};
    if (f.q.resolutionScale < 0.999f) {
        const int w = std::max(1, int(width * f.q.resolutionScale)), h = std::max(1, int(height * f.q.resolutionScale));
        if (!sceneTarget || sceneTarget->width() != w || sceneTarget->height() != h)
            sceneTarget = std::make_unique<RenderTarget>(w, h);
        if (sceneTarget->valid()) t.scene = sceneTarget->framebuffer(), t.width = w, t.height = h;
    }
    t.view = BrightnessPass::Needed(brightness) ? this->brightness.Begin(t.width, t.height) : 0;
    if (!t.view) t.view = t.scene;
    return t;
}

// Black and far, before any camera draws; forgets the GL state other code may have set.
void Renderer::Impl::ClearView(const ViewTargets& t) {
    gl = {};
    triangles = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, t.view);
    glViewport(0, 0, t.width, t.height);
    gl.DepthMask(true);
    gl.ColourMask(true);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The scene's lights that shine this frame, as the shaders take them.
void Renderer::Impl::GatherLights(World& world) {
    lights.clear();
    sceneLights.Active(world, activeLights);
    for (Light* l : activeLights) {
        if (l->intensity <= 0) continue;
        LightSample info;
        info.kind = l->GetKind();
        info.position = l->transform().position();
        info.direction = l->transform().forward();
        info.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        info.range = std::max(kShortestLightRange, l->range);
        info.cosHalfAngle = std::cos(Clamp(l->spotAngle, kNarrowestSpot, kWidestSpot) * 0.5f * kDegToRad);
        lights.push_back(info);
    }
}

// What the camera asks to start from: its background colour, its predecessor's picture, or that with depth cleared.
void Renderer::Impl::ClearForCamera(const Camera& cam) {
    gl.DepthMask(true);
    gl.ColourMask(true);
    if (cam.clearFlags == "colour" || cam.clearFlags == "color") {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == "depth") {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags != "nothing") {
        Log::WarnOnce("camera \"" + cam.gameObject().Path() + "\": unknown clearFlags \"" + cam.clearFlags +
                      "\" (colour, depth, nothing); clears colour");
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// What is in view of one camera: one item per material slot of each renderer
// drawn on its own and one per run of each static batch inside the frustum,
// with its matrices, shader variant and lights.
void Renderer::Impl::Collect(const FrameContext& f, const CameraPass& pass, const std::vector<MeshRenderer*>& renderers) {
    items.clear();
    instances.clear();
    // Instance 0: the batches' world-space meshes need no moving.
    const Mat4 identity;
    instances.insert(instances.end(), &identity.m[0][0], &identity.m[0][0] + 16);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) instances.push_back(identity.m[row][c]);
    for (MeshRenderer* r : renderers) {
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->indices.empty()) continue;
        Bounds wb = r->worldBounds();
        if (Outside(pass.planes, wb) || !rooms.MayBeSeen(wb)) {
            ++f.stats.objectsCulled;
            continue;
        }
        ++f.stats.objectsDrawn;
        AddItems(f, pass, *r, *mesh, wb);
    }
    for (const auto& batch : staticBatches.batches())
        for (const BatchRun& run : batch->runs) {
            if (Outside(pass.planes, run.bounds) || !rooms.MayBeSeen(run.bounds)) {
                f.stats.objectsCulled += run.objects;
                continue;
            }
            f.stats.objectsDrawn += run.objects;
            AddRun(f, pass, *batch, run);
        }
}

// One run of a static batch: a single item drawn with the batch's material and the run's lights.
void Renderer::Impl::AddRun(const FrameContext& f, const CameraPass& pass, const StaticBatch& batch, const BatchRun& run) {
    DrawItem it{};
    it.gpu = Upload(*batch.mesh);
    it.sub = {run.firstIndex, run.indexCount};
    SetLook(it, f, batch.material);
    it.blended = false;
    it.distance = Distance(pass.eye, run.bounds.Centre());
    it.occluder = run.bounds.Extents().Length() > kOccluderSize * std::max(it.distance, kNearestDistance);
    it.instance = 0;
    if (it.variant.lit) {
        it.variant.lights = run.lights.count;
        it.variant.spots = run.lights.spots;
        std::fill(it.lights.begin(), it.lights.end(), -1);
        std::copy(run.lights.index.begin(), run.lights.index.begin() + run.lights.count, it.lights.begin());
    }
    items.push_back(it);
}

// What an item of `mat` draws with: the material, its queue and texture, and the shader variant (lights aside).
void Renderer::Impl::SetLook(DrawItem& it, const FrameContext& f, const Material& mat) {
    const Shader& sh = mat.shader();
    it.material = &mat;
    it.queue = mat.renderQueue();
    it.texture = mat.mainTexture ? Bind(*mat.mainTexture, f.q, f.quality) : 0;
    it.variant.lit = sh.lit();
    it.variant.textured = it.texture != 0;
    it.variant.vertexColour = sh.usesVertexColour();
    it.variant.fog = f.settings.fog;
}

// One renderer's items, its model and normal matrices appended to the frame's instances.
void Renderer::Impl::AddItems(const FrameContext& f, const CameraPass& pass, const MeshRenderer& r, const Mesh& mesh,
                              const Bounds& wb) {
    const GpuMesh* gpu = Upload(mesh);
    const int instance = int(instances.size() / kInstanceFloats);
    Mat4 model = r.transform().localToWorldMatrix();
    Mat4 inv = model.Inverse();
    instances.insert(instances.end(), &model.m[0][0], &model.m[0][0] + 16);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) instances.push_back(inv.m[row][c]);  // transpose of the inverse
    float dist = Distance(pass.eye, wb.Centre());
    // Only what covers much of the view hides much: small parts skip the depth pass.
    const bool occluder = wb.Extents().Length() > kOccluderSize * std::max(dist, kNearestDistance);
    const std::vector<Material>& mats = r.drawnMaterials();
    static const Material kDefault;
    int ranked = -1;  // spot lights among the ranked ones, once ranked
    int slots = std::max<int>(1, int(mats.size()));
    for (int s = 0; s < slots; ++s) {
        const Material& mat = mats.empty() ? kDefault : mats[s];
        DrawItem it{};
        it.gpu = gpu;
        it.sub = mesh.subMeshes[std::min<size_t>(s, mesh.subMeshes.size() - 1)];
        SetLook(it, f, mat);
        it.blended = mat.drawnBlended();
        it.distance = dist;
        it.occluder = !it.blended && occluder;
        it.instance = instance;
        if (it.variant.lit) {
            if (ranked < 0) ranked = RankLightsSpotsFirst(lights, wb, f.maxLights, this->ranked);
            it.variant.lights = int(this->ranked.size());
            it.variant.spots = ranked;
            std::fill(it.lights.begin(), it.lights.end(), -1);
            std::copy(this->ranked.begin(), this->ranked.end(), it.lights.begin());
        }
        items.push_back(it);
    }
}

// Opaque items by state, so that equal ones become one instanced draw; blended
// ones back to front. Each run's instances are laid out one after another.
void Renderer::Impl::MakeRuns(bool nearFirst) {
    order.clear();
    for (const DrawItem& it : items) order.push_back(&it);
    auto firstBlended = std::stable_partition(order.begin(), order.end(), [](const DrawItem* it) { return !it->blended; });
    std::sort(order.begin(), firstBlended, [](const DrawItem* a, const DrawItem* b) { return StateOrder(*a, *b); });
    std::stable_sort(firstBlended, order.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        return a->distance > b->distance;
    });
    const size_t opaqueCount = size_t(firstBlended - order.begin());

    runs.clear();
    batchInstances.clear();
    opaqueRuns = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const DrawItem* it = order[i];
        const int next = int(batchInstances.size() / kInstanceFloats);
        if (i == opaqueCount) opaqueRuns = runs.size();
        if (!runs.empty() && i != opaqueCount && SameDraw(*runs.back().item, *it)) {
            ++runs.back().count;
            runs.back().nearest = std::min(runs.back().nearest, it->distance);
        } else {
            runs.push_back({it, next, 1, it->distance});
        }
        const float* src = &instances[size_t(it->instance) * kInstanceFloats];
        batchInstances.insert(batchInstances.end(), src, src + kInstanceFloats);
    }
    if (opaqueCount == order.size()) opaqueRuns = runs.size();
    // Without a depth pass, the nearest first: what they hide behind them then fails the depth test unshaded.
    if (nearFirst)
        std::stable_sort(runs.begin(), runs.begin() + ptrdiff_t(opaqueRuns), [](const DrawRun& a, const DrawRun& b) {
            return a.item->queue != b.item->queue ? a.item->queue < b.item->queue : a.nearest < b.nearest;
        });
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batchInstances.size() * sizeof(float)), batchInstances.data(),
                 GL_STREAM_DRAW);
}

void Renderer::Impl::Draw(const DrawRun& run, RenderStats& stats) {
    gl.BindVertexArray(run.item->gpu->vao);
    PointInstances(run.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(run.item->sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(uintptr_t(run.item->sub.firstIndex) * sizeof(uint32_t)), run.count);
    ++stats.drawCalls;
}

// Depth first, nearest first, of the parts large on screen: the shaded pass
// then runs about once per pixel that is seen.
void Renderer::Impl::DrawDepthPrepass(const FrameContext& f, const CameraPass& pass) {
    occluders.clear();
    for (size_t i = 0; i < opaqueRuns; ++i)
        if (runs[i].item->occluder) occluders.push_back(&runs[i]);
    std::sort(occluders.begin(), occluders.end(), [](const DrawRun* a, const DrawRun* b) { return a->nearest < b->nearest; });
    gl.UseProgram(depthProgram);
    glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, &pass.viewProj.m[0][0]);
    gl.ColourMask(false);
    gl.DepthMask(true);
    gl.DepthFunc(GL_LESS);
    for (const DrawRun* run : occluders) Draw(*run, f.stats);
    gl.ColourMask(true);
    gl.DepthMask(false);
    gl.DepthFunc(GL_LEQUAL);
}

// Every run shaded with its program, material and lights: opaque ones, then blended ones.
void Renderer::Impl::DrawShaded(const FrameContext& f, const CameraPass& pass, bool afterPrepass) {
    if (!afterPrepass) {
        gl.DepthMask(true);
        gl.DepthFunc(GL_LEQUAL);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const DrawRun& run = runs[i];
        const DrawItem& it = *run.item;
        MeshProgram* program = Program(it.variant);
        if (!program) continue;
        if (i == opaqueRuns) {
            gl.Blend(true);
            gl.DepthMask(false);
            gl.Cull(false);
            gl.DepthFunc(GL_LEQUAL);
        }
        // Parts left out of the depth pass lay down their own depth; the others write the same depth again,
        // so that one depth state serves every opaque draw and the driver compiles each program once for it.
        if (afterPrepass && i < opaqueRuns) gl.DepthMask(true);
        UseForView(*program, pass.viewProj, pass.eye, f.settings);
        SetMaterial(*program, *it.material);
        SetLights(*program, it, pass.eye);
        if (it.texture) gl.BindTexture(it.texture);
        Draw(run, f.stats);
        triangles += int(it.sub.indexCount / 3) * run.count;
    }
}

// The brightness step, then the reduced view scaled up into the output.
void Renderer::Impl::FinishView(const ViewTargets& t, float brightnessLevel, int width, int height) {
    gl.BindVertexArray(0);
    gl.DepthMask(true);
    gl.DepthFunc(GL_LEQUAL);
    if (t.view != t.scene) brightness.End(t.scene, t.width, t.height, brightnessLevel);
    gl = {};  // the passes after this one set GL state of their own
    if (t.scene != t.out) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.scene);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.out);
        glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, t.out);
    }
}

// The 2D overlay on top of everything, in pixels, blended; the glyph atlas is uploaded only when it changed.
void Renderer::Impl::DrawOverlay(const FrameContext& f, Overlay2D& overlay, GLuint outFbo, int width, int height) {
    if (overlay.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram);
    glUniform2f(overlayScreen, float(width), float(height));
    glUniform1i(overlayTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay.vertices().size() * sizeof(OverlayVertex)),
                 overlay.vertices().data(), GL_STREAM_DRAW);
    GlyphAtlas& atlas = overlay.atlas();
    if (!atlasTex) glGenTextures(1, &atlasTex);
    if (atlasVersion != atlas.version() || atlasSize != atlas.size()) {
        gl.BindTexture(atlasTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasVersion = atlas.version();
        atlasSize = atlas.size();
    }
    for (const OverlayBatch& b : overlay.batches()) {
        if (!b.vertexCount) continue;
        int mode = 0;
        if (b.source == OverlayBatch::Source::GlyphAtlas) {
            gl.BindTexture(atlasTex);
            mode = 2;
        } else if (b.source == OverlayBatch::Source::Texture && b.texture) {
            Bind(*b.texture, f.q, f.quality);
            mode = 1;
        }
        glUniform1i(overlayMode, mode);
        glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
        ++f.stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// A frame: lights, then per camera: clear, collect, (depth pre-pass,) draw;
// then the view's last steps and the overlay.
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
    const FrameContext f{world, quality, q, world.renderSettings(), std::clamp(q.maxLightsPerObject, 0, kMaxLights),
                         stats_};
    const GLuint outFbo = target ? target->framebuffer() : 0;
    const float brightness = module.brightness();

    const ViewTargets targets = m.PrepareTargets(f, brightness, width, height, outFbo);
    m.ClearView(targets);
    m.GatherLights(world);
    m.sceneRenderers.Active(world, m.renderers);
    m.staticBatches.Update(m.renderers, m.lights, f.maxLights, m.alone);

    glActiveTexture(GL_TEXTURE0);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (Camera* cam : module.CamerasInDrawOrder()) {
        ++stats_.cameras;
        ++m.view;
        m.ClearForCamera(*cam);
        CameraPass pass;
        pass.viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
        pass.planes = FrustumPlanes(pass.viewProj);
        pass.eye = cam->transform().position();
        m.rooms.Update(*cam);
        m.Collect(f, pass, m.alone);
        m.MakeRuns(!q.depthPrepass);
        m.gl.Blend(false);
        m.gl.DepthTest(true);
        m.gl.Cull(true);
        const bool prepass = q.depthPrepass && m.opaqueRuns > 0;
        if (prepass) m.DrawDepthPrepass(f, pass);
        m.DrawShaded(f, pass, prepass);
        stats_.drawCalls += m.DrawParticles(world, *cam, pass.viewProj, q, quality);
    }
    stats_.triangles = m.triangles;
    m.FinishView(targets, brightness, width, height);

    for (auto& pass : OverlayPasses()) pass(world, overlay_, width, height);
    if (topOverlay_) topOverlay_(world, overlay_, width, height);
    m.DrawOverlay(f, overlay_, outFbo, width, height);
    overlay_.Clear();
    m.Evict();
    ReleaseShaderCompilerAfterLinks();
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

/*
 * Allocates a framebuffer backed by two renderbuffers in the constructor and frees all three names
 * in Release, which both the destructor and a failed construction go through. The context current
 * at construction is remembered, because GL names mean something only there.
 */
#include "engine/render/OffscreenTarget.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

#include "engine/render/GlContext.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height)
    : width_(width), height_(height), glContext_(GlContext::Current()) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    // One packed buffer holds both depth and stencil, so it is attached at the combined attachment
    // point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves framebuffer 0 bound, whatever was bound before; drawing into the target needs Bind.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // The destructor does not run for an object whose constructor throws, so the names are
        // freed here first.
        Release();
        throw std::runtime_error("cannot make an offscreen target of " + std::to_string(width) + " x " +
                                 std::to_string(height));
    }
}

OffscreenTarget::~OffscreenTarget() {
    Release();
}

void OffscreenTarget::Release() {
    if (glContext_ != GlContext::Current()) return;  // the context took its names with it
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
}

void OffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace engine

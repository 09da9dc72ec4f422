#pragma once

class FrameTimer;
class GLFWSceneInfo;

// Builds the scene's objects: frame timer, programs, camera, scene info, textures and
// the three drawables, releasing any that an earlier call built. Needs a current
// context with the entry points loaded.
void setupScene();

// Deletes the scene's objects and the GL objects they own, in the context they were
// made in (which must be current). Nothing is left to draw until setupScene.
void releaseScene();

// Draws one frame for time `t` (seconds) into the current framebuffer, at the render
// size of the application (windowWidth, windowHeight, windowAspect).
void drawScene(float t);

// How drawScene draws the background field of heart balls; both give the same picture.
enum class BackgroundMode {
    kField,       // the field's shader over the whole rectangle: every ball at every pixel
    kBallByBall,  // each ball only where its sphere can cover pixels
    kNone,        // no background (to measure the rest of the frame)
};

// The mode drawScene uses from now on. setupScene starts with the build's choice and
// makes only its objects; another mode's are made when it is first chosen.
void setBackgroundMode(BackgroundMode mode);

// While the background is drawn ball by ball: the floating-point texture that the balls
// of the last frame accumulated in (for checks of its values); else 0.
unsigned int backgroundAccumulationTexture();

// The frame timer that setupScene created.
const FrameTimer& sceneFrameTimer();

// The scene info that setupScene created; the main loop stores each frame's time in it.
GLFWSceneInfo& sceneInfo();

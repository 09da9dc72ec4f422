#pragma once

class FrameTimer;
class GLFWSceneInfo;

// Builds the scene's objects once: frame timer, programs, camera, scene info, textures
// and the three drawables. Needs a current context with the entry points loaded.
void setupScene();

// Draws one frame for time `t` (seconds) into the current framebuffer, at the render
// size of the application (windowWidth, windowHeight, windowAspect).
void drawScene(float t);

// The frame timer that setupScene created.
const FrameTimer& sceneFrameTimer();

// The scene info that setupScene created; the main loop stores each frame's time in it.
GLFWSceneInfo& sceneInfo();

#pragma once

class FrameTimer;

// Builds the scene's objects once. Needs a current context with the entry points loaded.
void setupScene();

// Draws one frame for time `t` (seconds) into the current framebuffer, at the render
// size of the application.
void drawScene(float t);

// The frame timer that setupScene created.
const FrameTimer& sceneFrameTimer();

#pragma once
#include <memory>

class HeartScene;

// One drawing surface of a run: a window that a window route made, the scene drawn in
// it (or none: the surface stays black) and its size. The loop drives surfaces without
// knowing which route made them; a route supplies the context, the presenting and the
// black paint.
class Surface {
public:
    Surface(int width, int height);
    // A route's surface releases its scene in its own destructor (releaseScene), while its
    // context can still be made current.
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // The surface is `width` x `height` pixels from the next frame on.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether a frame drawn now could be seen: not 0 x 0, not iconified, visible, and
    // asked for where the system asks for frames.
    bool canShowFrame() const { return width_ > 0 && height_ > 0 && !iconified && visible && frameAsked; }
    // Whether the loop draws the surface now: it has its scene and can show a frame.
    bool drawsFrame() const { return scene_ && canShowFrame(); }

    // Whether the surface shows the scene or stays black: decided once for each surface
    // when the route arranges its surfaces. Black releases the scene and paints the
    // surface black, again whenever the system asks for its contents.
    void showScene(bool shows);
    bool showsScene() const { return showsScene_; }
    // Builds the scene of a surface that shows one and has none yet, with the surface's
    // context current (it stays current).
    void buildScene();
    // The scene, or null while there is none.
    HeartScene* scene() const { return scene_.get(); }

    // Draws the scene for time `t` (seconds) into the back buffer, first telling it the
    // size when that changed; from the second frame on, the first having been presented,
    // the scene has also made what it left until then. The surface's context must be
    // current; nothing is presented.
    void drawScene(double t);
    // Makes the surface's context the thread's current one.
    virtual void makeCurrent() = 0;
    // Shows what was drawn into the back buffer.
    virtual void present() = 0;
    // With the surface's context current: how many vertical blanks a present waits for
    // (0: none). A route that paces its frames otherwise keeps its own.
    virtual void setSwapInterval(int interval) = 0;

    bool iconified = false;
    // Whether the surface can be seen: not covered or unmapped, the display on.
    bool visible = true;
    // Whether the system asks for a frame now (on Wayland, the compositor configured the
    // surface and asked for its next frame); always, where frames are not asked for.
    bool frameAsked = true;

protected:
    // Black: clears the surface to black and presents it, leaving the current context as
    // it was, and again whenever the system asks for its contents; else stops that.
    virtual void setBlack(bool black) = 0;
    // Releases the scene with the surface's context current.
    void releaseScene();

private:
    std::unique_ptr<HeartScene> scene_;
    int width_;
    int height_;
    bool showsScene_ = true;
    bool reshapeDue_ = true;  // the scene has not been told the size yet
    int framesDrawn_ = 0;  // by the scene, counted to 2
};

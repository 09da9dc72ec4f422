#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/surface.h"

// An output as a route names it: a monitor's handle, a Wayland output's registry name.
using OutputId = std::uintptr_t;

// An output as a route last read it: its name and the refresh rate of its current mode
// (Hz, 0 when unknown).
struct OutputReading {
    OutputId id = 0;
    double refreshHz = 0.0;
};

// The surfaces of a run and the rules every route keeps for them alike: one surface on
// each output, the primary's first; a surface that goes with its output; the scene or
// black on each, decided in one place; the fixed GL state once in each context; the
// others released before the primary. It holds no window: a route opens the surfaces
// and reads the outputs, and hands both in here.
class SurfaceSet {
public:
    // Opens a surface covering output `id`, its context made; null when it cannot.
    using Open = std::function<std::unique_ptr<Surface>(OutputId id)>;

    // `capInterval`: the run's frame-rate cap, seconds a frame (0: none);
    // `sceneOnEveryOutput`: whether the others show the scene too or stay black.
    SurfaceSet(double capInterval, bool sceneOnEveryOutput);
    // Releases the surfaces: the others first, the primary last.
    ~SurfaceSet();
    SurfaceSet(const SurfaceSet&) = delete;
    SurfaceSet& operator=(const SurfaceSet&) = delete;

    // Every surface, the primary first.
    const std::vector<std::unique_ptr<Surface>>& surfaces() const { return surfaces_; }
    // The primary surface, the one whose frames are counted; null while there is none.
    Surface* primary() const { return surfaces_.empty() ? nullptr : surfaces_.front().get(); }
    bool empty() const { return surfaces_.empty(); }
    // Adds a surface the route opened itself, covering `output` (0: none, a host window
    // or a window of its own), after the others.
    void add(std::unique_ptr<Surface> surface, OutputReading output = {});

    // Follows `outputs`, the primary first: a surface whose output is not listed goes,
    // an output without one gets one from `open` (an output it could not be opened on is
    // not tried again while it stays listed), and the surfaces take the outputs' order.
    // True when a surface went, came or moved, or the primary's refresh rate changed:
    // the surfaces want arranging. With no output listed every surface goes.
    bool follow(const std::vector<OutputReading>& outputs, const Open& open);
    // Whether an output listed on the last follow could not be opened on.
    bool anyOpenFailed() const { return !failed_.empty(); }

    // Gives each surface its part: the fixed GL state, once in each context; the primary
    // presents every few vertical blanks, as many as a frame lasts at its output's
    // refresh rate, and the others never wait (waiting again for each one would divide
    // the frame rate by their number); the primary shows the scene, the others too or
    // black; once the scenes are built, a surface that shows one has it. Leaves the
    // primary's context current.
    void arrange();
    // Builds the scene of each surface that shows one, the primary's first; from then on
    // a surface that comes later gets its scene when it is arranged. Leaves the primary's
    // context current.
    void buildScenes();
    // The refresh rate of the primary's output as last followed (Hz), 0 when unknown or
    // without an output.
    double refreshRate() const;
    // Makes the primary's context current, when there is a primary.
    void makePrimaryCurrent() const;

private:
    struct Slot {
        OutputReading output;
        bool fixedStateSet = false;
    };
    // Kept in step with surfaces_: slots_[i] is what the set knows of surfaces_[i].
    std::vector<std::unique_ptr<Surface>> surfaces_;
    std::vector<Slot> slots_;
    std::vector<OutputId> failed_;
    double capInterval_;
    bool sceneOnEveryOutput_;
    bool scenesBuilt_ = false;
    // The primary's refresh rate when the surfaces were last arranged.
    double arrangedRefreshHz_ = -1.0;
};

#pragma once
// A Windows class by nature: it plays through DirectSound, so its header brings the
// system's declarations with it.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <cstddef>
#include <cstdint>

#include "audio/riff_wave.h"

// Plays one RIFF/WAVE sound held in memory from a static DirectSound buffer of its own.
// All players of the process share one device, made by the first load that needs it and
// released with the last player. Players are made, used and destroyed on one thread.
class CDirectSound {
public:
    // An empty player; the shared device is not touched.
    CDirectSound();
    // Releases the buffer; the last live player also releases the shared device.
    virtual ~CDirectSound();

    // A player owns a buffer reference and counts itself: it is never copied.
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    // Loads the "WAVE" resource `name` (a name or MAKEINTRESOURCE id) of the executable;
    // `ownerWindow` points to the window for the device's cooperative level. True when
    // the sound is ready to play. The resource's size bounds the parse; a missing
    // resource leaves the player as it was.
    bool Load(LPCSTR name, HWND* ownerWindow);

    // Loads the RIFF/WAVE image at `riff`, which must outlive the player; `imageSize` is
    // its length in bytes when known. Any sound loaded before is released first. True
    // when the sound is ready to play.
    bool LoadFromMemory(const void* riff, HWND* ownerWindow,
                        std::size_t imageSize = audio::kUnknownImageSize);

    // True when device, buffer, samples and their size are all present and non-zero.
    bool IsReady() const;

    // Plays from byte `startOffset` of the samples (clamped to their size), looping when
    // `loop`. DirectSound's result (0 on success); 0 without effect when not ready.
    HRESULT Play(DWORD startOffset, bool loop);
    // Stops playback, keeping the play position. The buffer's result; 0 when not ready.
    HRESULT Stop();
    // The same as Stop.
    HRESULT Pause();
    // Plays on, without looping, from the buffer's current play position. The play
    // result; 0 when not ready.
    HRESULT Resume();

    // The device shared by all players; null before the first load and after the last
    // player is gone.
    static IDirectSound* SharedDevice();
    // The number of live players.
    static std::int32_t InstanceCount();
    // The player's static buffer (null when none), for callers that query its state.
    IDirectSoundBuffer* Buffer() const;

private:
    // Makes the shared device if there is none yet; false when none can be had.
    static bool EnsureDevice(HWND* ownerWindow);
    // Copies the samples into the whole buffer, restoring a lost buffer once.
    bool FillBuffer();
    void ReleaseBuffer();

    const unsigned char* m_pData;  // samples inside the loaded image; not owned
    DWORD m_dataSize;              // their size in bytes, also the buffer's size
    IDirectSoundBuffer* m_pBuffer;  // owned: one reference

    static IDirectSound* s_pDevice;
    static std::int32_t s_instanceCount;
};

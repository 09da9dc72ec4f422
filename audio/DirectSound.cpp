#include "audio/DirectSound.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/device_retry.h"
#include "platform/resources.h"

IDirectSound* CDirectSound::s_pDevice = nullptr;
std::int32_t CDirectSound::s_instanceCount = 0;

namespace {

// DirectSound reads the format past its first 14 bytes (the sample width, then cbSize
// and cbSize more bytes for formats other than PCM). A copy padded with zeros and a
// cbSize that stays inside the chunk keep those reads within the bytes the image gave.
std::vector<unsigned char> boundedFormat(const audio::WaveChunks& chunks) {
    std::vector<unsigned char> format(std::max<std::size_t>(chunks.formatSize,
                                                            sizeof(WAVEFORMATEX)));
    std::memcpy(format.data(), chunks.format, chunks.formatSize);
    auto* header = reinterpret_cast<WAVEFORMATEX*>(format.data());
    if (chunks.formatSize < sizeof(WAVEFORMATEX)) {
        header->cbSize = 0;
    } else {
        std::size_t room = chunks.formatSize - sizeof(WAVEFORMATEX);
        if (header->cbSize > room) header->cbSize = static_cast<WORD>(room);
    }
    return format;
}

}  // namespace

CDirectSound::CDirectSound() : m_pData(nullptr), m_dataSize(0), m_pBuffer(nullptr) {
    ++s_instanceCount;
}

CDirectSound::~CDirectSound() {
    ReleaseBuffer();
    --s_instanceCount;
    if (s_instanceCount == 0 && s_pDevice) {
        s_pDevice->Release();
        s_pDevice = nullptr;
    }
}

bool CDirectSound::Load(LPCSTR name, HWND* ownerWindow) {
    platform::ResourceBytes resource;
    if (IS_INTRESOURCE(name)) {
        int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
        if (!platform::findResource("WAVE", id, &resource)) return false;
    } else {
        // Named resources are a Windows notion that the platform layer does not model.
        HRSRC info = FindResourceA(nullptr, name, "WAVE");
        if (!info) return false;
        HGLOBAL loaded = LoadResource(nullptr, info);
        if (!loaded) return false;
        resource.data = static_cast<const unsigned char*>(LockResource(loaded));
        resource.size = SizeofResource(nullptr, info);
        if (!resource.data) return false;
    }
    return LoadFromMemory(resource.data, ownerWindow, resource.size);
}

bool CDirectSound::EnsureDevice(HWND* ownerWindow) {
    if (s_pDevice) return true;
    IDirectSound* device = nullptr;
    std::int32_t result = audio::createDeviceWithRetry(
        [&device] {
            device = nullptr;
            return static_cast<std::int32_t>(DirectSoundCreate(nullptr, &device, nullptr));
        },
        [](unsigned ms) { Sleep(ms); });
    if (FAILED(result) || !device) return false;
    s_pDevice = device;
    // The level is a request about focus and mixing that DirectSound may refuse
    // without harm to playback: its answer is not needed.
    s_pDevice->SetCooperativeLevel(ownerWindow ? *ownerWindow : nullptr, DSSCL_NORMAL);
    return true;
}

bool CDirectSound::LoadFromMemory(const void* riff, HWND* ownerWindow,
                                  std::size_t imageSize) {
    // A new load replaces the old sound; keeping its buffer would leak it (and leave it
    // playing out of reach of Stop).
    ReleaseBuffer();
    m_pData = nullptr;
    m_dataSize = 0;

    if (!EnsureDevice(ownerWindow)) return false;

    audio::WaveChunks chunks;
    if (!audio::parseRiffWave(riff, imageSize, &chunks)) return false;
    m_pData = chunks.data;
    m_dataSize = chunks.dataSize;

    std::vector<unsigned char> format = boundedFormat(chunks);
    DSBUFFERDESC description;
    std::memset(&description, 0, sizeof(description));
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = DSBCAPS_STATIC;
    description.dwBufferBytes = m_dataSize;
    description.lpwfxFormat = reinterpret_cast<WAVEFORMATEX*>(format.data());
    description.guid3DAlgorithm = GUID{};  // no 3D algorithm
    if (FAILED(s_pDevice->CreateSoundBuffer(&description, &m_pBuffer, nullptr))) {
        m_pBuffer = nullptr;
        return false;
    }
    return FillBuffer();
}

bool CDirectSound::FillBuffer() {
    void* region = nullptr;
    DWORD regionSize = 0;
    HRESULT result = m_pBuffer->Lock(0, 0, &region, &regionSize, nullptr, nullptr,
                                     DSBLOCK_ENTIREBUFFER);
    if (result == DSERR_BUFFERLOST) {
        m_pBuffer->Restore();
        result = m_pBuffer->Lock(0, 0, &region, &regionSize, nullptr, nullptr,
                                 DSBLOCK_ENTIREBUFFER);
    }
    if (FAILED(result)) return false;
    std::memcpy(region, m_pData, std::min(regionSize, m_dataSize));
    return SUCCEEDED(m_pBuffer->Unlock(region, regionSize, nullptr, 0));
}

void CDirectSound::ReleaseBuffer() {
    if (m_pBuffer) {
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
}

bool CDirectSound::IsReady() const {
    return s_pDevice && m_pBuffer && m_pData && m_dataSize != 0;
}

HRESULT CDirectSound::Play(DWORD startOffset, bool loop) {
    if (!IsReady()) return 0;
    // The position answer is not needed: a refused position leaves the old one.
    m_pBuffer->SetCurrentPosition(std::min(startOffset, m_dataSize));
    DWORD flags = loop ? DSBPLAY_LOOPING : 0;
    HRESULT result = m_pBuffer->Play(0, 0, flags);
    if (result == DSERR_BUFFERLOST) {
        // Restoring gives the memory back but not its contents: refill, then retry once.
        FillBuffer();
        result = m_pBuffer->Play(0, 0, flags);
    }
    return result;
}

HRESULT CDirectSound::Stop() {
    if (!IsReady()) return 0;
    return m_pBuffer->Stop();
}

HRESULT CDirectSound::Pause() { return Stop(); }

HRESULT CDirectSound::Resume() {
    if (!IsReady()) return 0;
    DWORD playPosition = 0;
    DWORD writePosition = 0;
    m_pBuffer->GetCurrentPosition(&playPosition, &writePosition);
    return Play(playPosition, false);
}

IDirectSound* CDirectSound::SharedDevice() { return s_pDevice; }

std::int32_t CDirectSound::InstanceCount() { return s_instanceCount; }

IDirectSoundBuffer* CDirectSound::Buffer() const { return m_pBuffer; }

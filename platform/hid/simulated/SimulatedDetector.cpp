/*
 * Simulates the hand detector with one process-wide State under one mutex. Test controls set
 * attachment, ids, a byte-2 script, silence and one-shot failures. Each SimulatedDevice opened
 * reads and writes that same State, logging writes and counting reads for the controls to inspect.
 * Reset restores every default.
 */
#include "platform/hid/simulated/SimulatedDetector.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace hid::sim {
namespace {

constexpr std::size_t kInputSize = 32;

struct State {
    bool attached = true;
    std::uint16_t vendorId = 0x5608;
    std::uint16_t productId = 0x0808;
    std::vector<std::uint8_t> script;
    std::size_t scriptPos = 0;
    bool silent = false;
    bool failWrite = false;
    bool failRead = false;
    std::vector<std::vector<std::uint8_t>> writes;
    int lastTimeout = -1;
    int reads = 0;
};

std::mutex g_mutex;
State g_state;

class SimulatedDevice : public Device {
public:
    int Write(const std::uint8_t* data, std::size_t length) override
    {
        std::lock_guard lock(g_mutex);
        // A detached detector fails every write; a pending failure is cleared whichever case
        // triggered it.
        if (!g_state.attached || g_state.failWrite) {
            g_state.failWrite = false;
            error_ = "the simulated detector failed the write";
            return -1;
        }
        g_state.writes.emplace_back(data, data + length);
        return static_cast<int>(length);
    }

    int Read(std::uint8_t* data, std::size_t length, int timeoutMs) override
    {
        std::lock_guard lock(g_mutex);
        // Recorded before any early return, so failed and silent reads count too.
        g_state.lastTimeout = timeoutMs;
        ++g_state.reads;
        if (!g_state.attached || g_state.failRead) {
            g_state.failRead = false;
            error_ = "the simulated detector failed the read";
            return -1;
        }
        if (g_state.silent)
            return 0;
        std::uint8_t report[kInputSize] = {};
        report[2] = kPalmHeld;
        if (!g_state.script.empty()) {
            // With script {A, B}, reads give A (pos 1), then B (pos 2), then B again: min(2, 1)
            // picks the last entry and pos stays at 2.
            report[2] = g_state.script[std::min(g_state.scriptPos, g_state.script.size() - 1)];
            if (g_state.scriptPos < g_state.script.size())
                ++g_state.scriptPos;
        }
        // A buffer shorter than 32 bytes gets only its first bytes, so one under 3 bytes never
        // sees byte 2; byte 0 stays 0 as the id.
        const std::size_t n = std::min(length, kInputSize);
        std::memcpy(data, report, n);
        return static_cast<int>(n);
    }

    const std::string& Error() const override { return error_; }

private:
    std::string error_;
};

} // namespace

void Reset()
{
    std::lock_guard lock(g_mutex);
    // Assigning a fresh State restores the member defaults and empties the script, the log and the
    // counters.
    g_state = State{};
}

void SetAttached(bool attached)
{
    std::lock_guard lock(g_mutex);
    g_state.attached = attached;
}

void SetIds(std::uint16_t vendorId, std::uint16_t productId)
{
    std::lock_guard lock(g_mutex);
    g_state.vendorId = vendorId;
    g_state.productId = productId;
}

void SetContactScript(std::vector<std::uint8_t> byte2)
{
    std::lock_guard lock(g_mutex);
    g_state.script = std::move(byte2);
    g_state.scriptPos = 0;
}

void SetSilent(bool silent)
{
    std::lock_guard lock(g_mutex);
    g_state.silent = silent;
}

void FailNextWrite()
{
    std::lock_guard lock(g_mutex);
    g_state.failWrite = true;
}

void FailNextRead()
{
    std::lock_guard lock(g_mutex);
    g_state.failRead = true;
}

std::vector<std::vector<std::uint8_t>> TakeWrites()
{
    std::lock_guard lock(g_mutex);
    std::vector<std::vector<std::uint8_t>> out;
    // Swapping leaves the log empty, so each write is returned by only one call.
    out.swap(g_state.writes);
    return out;
}

int LastReadTimeout()
{
    std::lock_guard lock(g_mutex);
    return g_state.lastTimeout;
}

int ReadCount()
{
    std::lock_guard lock(g_mutex);
    return g_state.reads;
}

std::unique_ptr<Device> OpenSimulated(std::uint16_t vendorId, std::uint16_t productId, std::string& error)
{
    std::lock_guard lock(g_mutex);
    // Every device opened shares g_state, so detaching later also fails reads and writes on
    // devices already open.
    if (!g_state.attached || g_state.vendorId != vendorId || g_state.productId != productId) {
        error = "no matching device";
        return nullptr;
    }
    return std::make_unique<SimulatedDevice>();
}

} // namespace hid::sim

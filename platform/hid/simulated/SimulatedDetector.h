#pragma once
#include "platform/hid/Device.h"

#include <vector>

namespace hid::sim {

// A stand-in for the hand detector, for tests and for running without one.
// There is one per process, like one device on the bus; every function is
// safe from any thread. It answers each read with a 32-byte input report whose
// byte 2 follows a script (a palm held on the electrode by default) and keeps
// every output report it was sent.

inline constexpr std::uint8_t kPalmHeld = 0x20; // well below any contact threshold
inline constexpr std::uint8_t kNoPalm = 0xF0;

// Back to the start: attached, ids 0x5608 / 0x0808, a palm held, nothing failing, log empty.
void Reset();

void SetAttached(bool attached);
void SetIds(std::uint16_t vendorId, std::uint16_t productId);

// Input byte 2 of the coming reads in order; the last value then repeats.
void SetContactScript(std::vector<std::uint8_t> byte2);

// A silent detector answers no read in time (each read returns 0).
void SetSilent(bool silent);

// The next write or read fails (-1), once.
void FailNextWrite();
void FailNextRead();

// Every output report received, oldest first; the log is emptied.
std::vector<std::vector<std::uint8_t>> TakeWrites();

// The time-out the latest read was given, in milliseconds (-1 before any read).
int LastReadTimeout();

// Number of reads answered so far (with or without a report).
int ReadCount();

std::unique_ptr<Device> OpenSimulated(std::uint16_t vendorId, std::uint16_t productId, std::string& error);

} // namespace hid::sim

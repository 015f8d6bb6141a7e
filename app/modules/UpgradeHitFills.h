#pragma once

// How a hit record of an older form becomes a current hit. Each fill sets
// the fields its form has a counterpart for and leaves the others as they
// are: a version-3 record is converted into a hit cleared before every
// record, version-4.0 and first-generation records into one hit cleared once
// before the first, so what they have no field for (status code, method,
// and for the first generation also the referrer and content) keeps its
// cleared value. A date-time before day 0, or one no calendar holds (NaN,
// infinite, damaged), becomes 0.

class THit;
class TTallador4Hit;
class TTuvo1Hit;

namespace Tallador3Upgrades {
class TProtocol;
}

// Clears the hit, then fills it from a version-3 record: user as source,
// site as destination, size as bytes out, profile as category, the failed
// flag as status (0 or 1); no ports, bytes in, query, agent or referrer.
void FillHitFromVersion3(const Tallador3Upgrades::TProtocol& record, THit& hit);
// Every field of a version-4.0 record; status code 0, method empty.
void FillHitFromVersion40(const TTallador4Hit& record, THit& hit);
// A first-generation record: no source port, bytes in 0, bytes out the sum
// of its two byte counts (at most the largest 32-bit count), no referrer.
void FillHitFromTuvo1(const TTuvo1Hit& record, THit& hit);

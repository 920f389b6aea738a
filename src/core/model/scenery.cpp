/*
 * Builds and edits the scenery model. Object sizes its row and point vectors with slot 0 unused,
 * so numbers from 1 index them directly. Scenery keeps one table per kind plus the single records.
 * The constructor runs reset, which rebuilds every record with its row keys written, so a new
 * Scenery already holds keyed records.
 */
#include "model/scenery.h"

#include "model/kinds.h"

namespace brv {

Object::Object(int rowCount, bool withPoints)
    : rows_(static_cast<std::size_t>(rowCount) + 1) {
    if (withPoints) points_.resize(kMaxPoints + 1);
}

void Object::clearCells() {
    for (auto& r : rows_)
        for (auto& c : r.c) c.clear();
}

namespace {

Object makeRecord(Record r) {
    const RecordInfo& info = recordInfo(r);
    Object o(info.rowCount);
    for (int row = 1; row <= info.rowCount; ++row) o.key(row) = Cell(info.keys[row]);
    return o;
}

}  // namespace

Scenery::Scenery() { reset(); }

int Scenery::addInstance(Kind k) {
    const KindInfo& info = kindInfo(k);
    auto& table = tables_[idx(k)];
    // At capacity nothing is added and 0 comes back, which no instance number can be.
    if (static_cast<int>(table.size()) >= info.capacity) return 0;
    Object o(info.rowCount, info.hasPoints);
    for (int row = 1; row <= info.rowCount; ++row) o.key(row) = Cell(info.keys[row]);
    table.push_back(std::move(o));
    return static_cast<int>(table.size());
}

void Scenery::removeInstance(Kind k, int n) {
    auto& table = tables_[idx(k)];
    if (n < 1 || n > static_cast<int>(table.size())) return;
    table.erase(table.begin() + (n - 1));
}

void Scenery::insertInstance(Kind k, int n, Object o) {
    auto& table = tables_[idx(k)];
    if (n < 1 || n > static_cast<int>(table.size()) + 1) return;
    table.insert(table.begin() + (n - 1), std::move(o));
}

void Scenery::reset() {
    for (auto& t : tables_) t.clear();
    // Records are rebuilt rather than cleared so their key texts are back in column 0.
    for (int r = 0; r < kRecordCount; ++r) records_[r] = makeRecord(static_cast<Record>(r));
    exists_.fill(false);
    includes_.clear();
    scale = 1.0f;
    inverseScale = 1.0f;
    magVar = 0.0f;
    reference = ReferenceValues{};
}

}  // namespace brv

#pragma once
// The scenery model: one project's object tables, single records, point
// lists, include list and model-wide state. Instances, rows and points are
// numbered from 1, as everywhere in the designer.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/rows.h"

namespace brv {

// Multi-instance kinds, in the order the project file writes them.
enum class Kind { Position, Atis, Ndb, Vor, Piste, Polygone, Route, Batiment, Poly3d, Dyn };
constexpr int kKindCount = 10;

// Single-instance records.
enum class Record { General, Reference, Scene, Fuel, Dyn2, Inclure };
constexpr int kRecordCount = 6;

constexpr int kMaxColumns = 11;       // column 0 (key) and columns 1..10
constexpr int kMaxPoints = 200;       // points of one polygon or road
constexpr int kMaxIncludes = 12;      // entries of the include list

// One row: the key text in column 0, values in columns 1..10.
struct Row {
    std::array<Cell, kMaxColumns> c;
    bool operator==(const Row&) const = default;
};

// A distance held in a row: the value cell and the unit cell after it.
struct ConstDistanceCells {
    const Cell& value;
    const Cell& unit;
};
struct DistanceCells {
    Cell& value;
    Cell& unit;
    operator ConstDistanceCells() const { return {value, unit}; }
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    int taxi = 0;  // polygons only: 1 marks the edge that ends at this point
    bool operator==(const Point&) const = default;
};

// One object (or one single record): rows 1..rowCount, and for polygons and
// roads the point list 1..kMaxPoints (its length is the -MAX row's value).
class Object {
public:
    Object() = default;
    explicit Object(int rowCount, bool withPoints = false);

    int rowCount() const { return static_cast<int>(rows_.size()) - 1; }
    Cell& cell(int row, int col) { return rows_.at(row).c.at(col); }
    const Cell& cell(int row, int col) const { return rows_.at(row).c.at(col); }
    // The key text of a row ("-LONGUEUR = ").
    Cell& key(int row) { return cell(row, cols::Key); }
    const Cell& key(int row) const { return cell(row, cols::Key); }
    // The value of a row that holds one (X, Y, a heading, a text, a flag).
    Cell& value(int row) { return cell(row, cols::Value); }
    const Cell& value(int row) const { return cell(row, cols::Value); }
    // The distance whose value is in column `col` and its unit in the next.
    DistanceCells distance(int row, int col = cols::Value) { return {cell(row, col), cell(row, col + 1)}; }
    ConstDistanceCells distance(int row, int col = cols::Value) const {
        return {cell(row, col), cell(row, col + 1)};
    }
    Row& row(int r) { return rows_.at(r); }
    const Row& row(int r) const { return rows_.at(r); }

    bool hasPoints() const { return !points_.empty(); }
    Point& point(int n) { return points_.at(n); }
    const Point& point(int n) const { return points_.at(n); }

    void clearCells();  // every cell of every row becomes empty (points kept)

    bool operator==(const Object&) const = default;

private:
    std::vector<Row> rows_;      // index 0 unused
    std::vector<Point> points_;  // index 0 unused; empty for kinds without points
};

// An entry of the include list: c1 macro file name, c2 parameter text.
struct IncludeEntry {
    Cell file;
    Cell params;
    bool operator==(const IncludeEntry&) const = default;
};

// Values derived from the REFERENCE record (see UpdateReference).
struct ReferenceValues {
    std::string latHemisphere = "N";
    std::string lonHemisphere = "W";
    float latDegrees = 0, latMinutes = 0, latSeconds = 0;
    float lonDegrees = 0, lonMinutes = 0, lonSeconds = 0;
    float metresPerSecondLat = 30.87f;
    float metresPerSecondLon = 30.87f;
};

class Scenery {
public:
    Scenery();

    // Instances 1..count(kind).
    int count(Kind k) const { return static_cast<int>(tables_[idx(k)].size()); }
    Object& object(Kind k, int n) { return tables_[idx(k)].at(n - 1); }
    const Object& object(Kind k, int n) const { return tables_[idx(k)].at(n - 1); }
    // Appends a new instance with every cell empty (and the row keys written);
    // returns its number, or 0 when the kind is at capacity.
    int addInstance(Kind k);
    // Removes instance n; later instances move down.
    void removeInstance(Kind k, int n);
    // Puts `o` in as instance n (1..count+1); later instances move up.
    void insertInstance(Kind k, int n, Object o);
    // The whole table of a kind (instance n at index n - 1).
    const std::vector<Object>& table(Kind k) const { return tables_[idx(k)]; }
    void setTable(Kind k, std::vector<Object> t) { tables_[idx(k)] = std::move(t); }

    Object& record(Record r) { return records_[static_cast<int>(r)]; }
    const Object& record(Record r) const { return records_[static_cast<int>(r)]; }
    // Exists flags of FUEL, DYN2 and INCLURE (GENERAL, REFERENCE and SCENE always exist).
    bool exists(Record r) const { return exists_[static_cast<int>(r)]; }
    void setExists(Record r, bool e) { exists_[static_cast<int>(r)] = e; }

    std::vector<IncludeEntry>& includes() { return includes_; }
    const std::vector<IncludeEntry>& includes() const { return includes_; }

    // Values derived from the records (FillDefaults and UpdateReference).
    float scale = 1.0f;         // GENERAL -ECHELLE, map units per metre
    float inverseScale = 1.0f;  // metres per map unit
    float magVar = 0.0f;        // SCENE -CORMAG
    ReferenceValues reference;

    // Empties every table, record and list and resets the state; does not
    // fill defaults (ClearModel in model/defaults.h does both).
    void reset();

private:
    static int idx(Kind k) { return static_cast<int>(k); }
    std::array<std::vector<Object>, kKindCount> tables_;
    std::array<Object, kRecordCount> records_;
    std::array<bool, kRecordCount> exists_{};
    std::vector<IncludeEntry> includes_;
};

}  // namespace brv

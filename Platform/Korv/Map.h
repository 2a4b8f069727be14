// Hashed containers that iterate in the order of insertion, so that no result depends on an address or a hash.
// Adding and deleting leave references to the other entries valid.
#pragma once

#include "Platform/Korv/Errors.h"

#include <list>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Korv {

namespace MapPrivate {

template<class Key, class Entry, class Hash>
class COrderedTable {
public:
    COrderedTable() = default;
    COrderedTable(COrderedTable&&) = default;
    COrderedTable& operator=(COrderedTable&&) = default;

    bool IsEmpty() const { return entries.empty(); }
    int Size() const { return static_cast<int>(entries.size()); }
    bool Has(const Key& key) const { return index.contains(key); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    // Tells whether the key was there.
    bool Delete(const Key& key)
    {
        const auto found = index.find(key);
        if (found == index.end())
            return false;
        const auto entry = found->second;
        index.erase(found);
        entries.erase(entry);
        return true;
    }

    void DeleteAll()
    {
        index.clear();
        entries.clear();
    }

protected:
    Entry* find(const Key& key) const
    {
        const auto found = index.find(key);
        return found != index.end() ? &*found->second : nullptr;
    }

    Entry& append(const Key& key, Entry entry)
    {
        std::list<Entry> added;
        added.push_back(std::move(entry));
        index.emplace(key, added.begin());
        entries.splice(entries.end(), added);
        return entries.back();
    }

private:
    std::list<Entry> entries;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index;
};

} // namespace MapPrivate

template<class Key, class Hash = std::hash<Key>>
class CHashSet : public MapPrivate::COrderedTable<Key, Key, Hash> {
public:
    // Tells whether the key is new.
    bool Add(const Key& key)
    {
        if (this->Has(key))
            return false;
        this->append(key, key);
        return true;
    }
};

template<class Key, class Value, class Hash = std::hash<Key>>
class CMap : public MapPrivate::COrderedTable<Key, std::pair<const Key, Value>, Hash> {
public:
    // Null for a missing key.
    Value* Find(const Key& key) { return valueOf(this->find(key)); }
    const Value* Find(const Key& key) const { return valueOf(this->find(key)); }

    // A missing key is an internal error.
    Value& Get(const Key& key) { return NotNull(Find(key)); }
    const Value& Get(const Key& key) const { return NotNull(Find(key)); }

    Value& GetOrCreate(const Key& key)
    {
        Value* value = Find(key);
        return value != nullptr ? *value : this->append(key, {key, Value()}).second;
    }

    // A key that is already there keeps its place in the order.
    Value& Set(const Key& key, Value value)
    {
        Value* old = Find(key);
        return old != nullptr ? *old = std::move(value) : this->append(key, {key, std::move(value)}).second;
    }

private:
    static Value* valueOf(std::pair<const Key, Value>* entry) { return entry != nullptr ? &entry->second : nullptr; }
};

// Any number of values for a key, in the order in which they were added.
template<class Key, class Value, class Hash = std::hash<Key>>
class CMultiMap : public CMap<Key, std::vector<Value>, Hash> {
public:
    void Add(const Key& key, Value value) { this->GetOrCreate(key).push_back(std::move(value)); }

    // Empty for a missing key.
    std::span<const Value> Values(const Key& key) const
    {
        const std::vector<Value>* values = this->Find(key);
        return values != nullptr ? std::span<const Value>(*values) : std::span<const Value>();
    }
};

} // namespace Korv

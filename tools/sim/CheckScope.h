#pragma once
// The content checker's problem list and the place a value sits in its file:
// each problem is one line, "file: /json/pointer: what is wrong".

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace content_check {

class ProblemSink {
public:
    void Add(const std::string& file, const std::string& pointer, const std::string& message) {
        lines.push_back(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message);
    }
    std::vector<std::string> lines;
};

// One component of a template, or a data asset, in its file.
class CheckScope {
public:
    CheckScope(ProblemSink& sink, std::string file, std::string base, const nlohmann::json* node)
        : m_sink(&sink), m_file(std::move(file)), m_base(std::move(base)), m_node(node) {}

    const std::string& File() const { return m_file; }
    std::string Pointer(std::string_view field) const { return m_base + "/" + std::string(field); }
    void Problem(std::string_view field, const std::string& message) const {
        m_sink->Add(m_file, field.empty() ? m_base : Pointer(field), message);
    }
    // The field as written in the file, or null when absent.
    const nlohmann::json* Raw(std::string_view field) const {
        if (m_node == nullptr || !m_node->is_object()) {
            return nullptr;
        }
        const auto it = m_node->find(field);
        return it == m_node->end() ? nullptr : &*it;
    }
    // A reference the game needs: written, and not null. Unresolved ones are
    // reported by the loader already.
    void Required(std::string_view field, std::string_view what) const {
        const nlohmann::json* raw = Raw(field);
        if (raw == nullptr || raw->is_null()) {
            Problem(field, "missing " + std::string(what));
        }
    }
    // Entries written as null in a list of references.
    void NoEmptyEntries(std::string_view field, std::string_view what) const {
        const nlohmann::json* raw = Raw(field);
        if (raw == nullptr || !raw->is_array()) {
            return;
        }
        for (std::size_t i = 0; i < raw->size(); ++i) {
            if ((*raw)[i].is_null()) {
                Problem(std::string(field) + "/" + std::to_string(i), "empty " + std::string(what));
            }
        }
    }

    void AtLeast(std::string_view field, int value, int least) const;
    void AtLeast(std::string_view field, float value, float least) const;
    void Above(std::string_view field, float value, float bound) const;
    void Fraction(std::string_view field, float value) const;

private:
    ProblemSink* m_sink;
    std::string m_file;
    std::string m_base;
    const nlohmann::json* m_node;
};

std::string FormatNumber(float value);

}  // namespace content_check

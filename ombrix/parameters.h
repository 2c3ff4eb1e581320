// The parameter store behind `globals`: values set on the command line or in
// parameter files, each optionally limited to a range of frames, plus the two
// values the host writes itself every frame ("effureso", "effutime").
#pragma once

#include <glm/glm.hpp>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace ombrix {

// Frames first .. last, both included.
struct frame_range {
    int first = 0;
    int last = INT_MAX;
    bool contains(int frame) const { return frame >= first && frame <= last; }
};

// One to three numbers; missing components read as 0.
struct parameter_value {
    glm::vec3 numbers{0.0f};
    int count = 0;
};

// Parses a value "x[,y[,z]]" with an optional frame range "@first",
// "@first-last" or "@first-"; false with a message on anything else.
bool parse_value(const std::string& text, parameter_value& value, frame_range& range,
                 std::string& error);
// Parses "key=value" as above.
bool parse_assignment(const std::string& text, std::string& key, parameter_value& value,
                      frame_range& range, std::string& error);

class parameter_store {
public:
    // A later setting wins over an earlier one wherever their ranges overlap.
    void set(const std::string& key, const parameter_value& value, frame_range range = {});
    // "key=value[@range]"; false with a message when malformed.
    bool set_assignment(const std::string& text, std::string& error);
    // One "key = value" a line, "#" starts a comment; nothing is set unless
    // the whole file reads.
    bool load_file(const std::string& path, std::string& error);

    // Values the host writes every frame; they win over any setting.
    void set_host_value(const std::string& key, glm::vec3 numbers);
    // The frame whose values `lookup` answers.
    void set_frame(int frame) { frame_ = frame; }
    int frame() const { return frame_; }

    // The value of `key` on the current frame; a key set for no range that
    // holds it answers 0 and is reported once.
    glm::vec3 lookup(const char* key);
    void clear();

private:
    struct setting {
        parameter_value value;
        frame_range range;
    };
    std::map<std::string, std::vector<setting>, std::less<>> settings_;
    std::map<std::string, glm::vec3, std::less<>> host_values_;
    int frame_ = 0;
};

// The store that `globals` reads.
parameter_store& parameters();

// A float as `storage_t::get` answers it: truncated toward zero, NaN as 0
// and values beyond the int range saturated.
int float_to_int(float x);

}  // namespace ombrix

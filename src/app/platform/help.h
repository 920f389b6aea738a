#pragma once
// The designer's help: contents, a topic by its number, keyword search and
// help on using help. The program backs it with its help viewer on the help
// pages of the program folder; tests record what was asked.

#include <vector>

namespace brv {

class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void showContents() = 0;
    virtual void showTopic(int topic) = 0;
    virtual void showSearch() = 0;
    virtual void showHelpOnHelp() = 0;
};

// Records the requests and shows nothing.
class RecordingHelp : public HelpService {
public:
    enum class Request { Contents, Topic, Search, HelpOnHelp };
    struct Entry {
        Request request;
        int topic;
    };
    void showContents() override { asked.push_back({Request::Contents, 0}); }
    void showTopic(int topic) override { asked.push_back({Request::Topic, topic}); }
    void showSearch() override { asked.push_back({Request::Search, 0}); }
    void showHelpOnHelp() override { asked.push_back({Request::HelpOnHelp, 0}); }
    // The topic numbers asked for, in order.
    std::vector<int> topics() const
    {
        std::vector<int> t;
        for (const Entry& e : asked) {
            if (e.request == Request::Topic) {
                t.push_back(e.topic);
            }
        }
        return t;
    }
    std::vector<Entry> asked;
};

}  // namespace brv

#include "db/DataLink.h"

#include <algorithm>

#include "db/Query.h"

namespace db {

void DataLink::setDataset(Query* q) {
    if (dataset_ == q)
        return;
    if (dataset_) {
        auto& v = dataset_->links_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    dataset_ = q;
    if (q)
        q->links_.push_back(this);
}

DataLink::~DataLink() {
    setDataset(nullptr);
}

}  // namespace db

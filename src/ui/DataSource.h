// The link between a dataset and the controls that show it (a form's DS_ components).
#pragma once

namespace db {
class Query;
}

namespace ui {

class DataSource {
public:
    explicit DataSource(db::Query* dataSet = nullptr) : dataSet_(dataSet) {}

    db::Query* dataSet() const { return dataSet_; }
    void setDataSet(db::Query* q) { dataSet_ = q; }

private:
    db::Query* dataSet_;
};

}  // namespace ui

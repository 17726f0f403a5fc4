#pragma once
// The exceptions of GUI loading.  They are thrown by value while a layout,
// an include or a template is read, and caught by reference by the loading
// entry points, which log the class name and keep the widgets made so far.
// None carries a message: the data says what failed.

#include <string>
#include <utility>

namespace Gui {

class Exception {
public:
    virtual ~Exception() = default;
};

class ExceptionXml : public Exception {
public:
    explicit ExceptionXml(int kind) : kind_(kind) {}
    int kind_;
};

class ExceptionFileReadError : public Exception {
public:
    explicit ExceptionFileReadError(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

class ExceptionXml_InvalidXml : public ExceptionXml {
public:
    explicit ExceptionXml_InvalidXml(std::string path) : ExceptionXml(1), path_(std::move(path)) {}
    std::string path_;
};

class ExceptionXml_InvalidRootElement : public ExceptionXml {
public:
    explicit ExceptionXml_InvalidRootElement(std::string path) : ExceptionXml(2), path_(std::move(path)) {}
    std::string path_;
};

class ExceptionXml_RequiredElementMissing : public ExceptionXml {
public:
    ExceptionXml_RequiredElementMissing(std::string nodePath, std::string element)
        : ExceptionXml(3), nodePath_(std::move(nodePath)), element_(std::move(element))
    {
    }
    std::string nodePath_;
    std::string element_;
};

class ExceptionXml_RequiredAttributeMissing : public ExceptionXml {
public:
    ExceptionXml_RequiredAttributeMissing(std::string nodePath, std::string attribute)
        : ExceptionXml(4), nodePath_(std::move(nodePath)), attribute_(std::move(attribute))
    {
    }
    std::string nodePath_;
    std::string attribute_;
};

class ExceptionXml_BadValueFormat : public ExceptionXml {
public:
    ExceptionXml_BadValueFormat() : ExceptionXml(5) {}
};

class ExceptionXml_InvalidTemplatePath : public ExceptionXml {
public:
    explicit ExceptionXml_InvalidTemplatePath(std::string reference)
        : ExceptionXml(6), reference_(std::move(reference))
    {
    }
    std::string reference_;
};

class ExceptionXml_TemplateNotFound : public ExceptionXml {
public:
    explicit ExceptionXml_TemplateNotFound(std::string reference)
        : ExceptionXml(7), reference_(std::move(reference))
    {
    }
    std::string reference_;
};

// An include or a template reached again while it is being read: the file
// or template names itself, directly or through others.  Reading it would
// never end.
class ExceptionXml_RecursiveReference : public ExceptionXml {
public:
    explicit ExceptionXml_RecursiveReference(std::string reference)
        : ExceptionXml(8), reference_(std::move(reference))
    {
    }
    std::string reference_;
};

// An include or a template reached through more includes and templates than
// a layout may chain (WidgetFactory::kMaxReadingDepth).
class ExceptionXml_NestedTooDeeply : public ExceptionXml {
public:
    explicit ExceptionXml_NestedTooDeeply(std::string reference)
        : ExceptionXml(9), reference_(std::move(reference))
    {
    }
    std::string reference_;
};

}  // namespace Gui

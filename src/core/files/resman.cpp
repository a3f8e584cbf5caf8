/*
 * Creates resources by file extension and keeps them by name. Loaders are registered per
 * extension. LoadResource returns a resource already loaded, or builds, initialises and registers
 * a new one. Names that failed are remembered and not tried again until ClearResources.
 */
#include "core/files/resman.h"

#include <memory>

#include "core/log.h"
#include "core/warning_budget.h"

namespace res {

void ResMan::AddResourceConstructor(ResourceConstructor constructor, const std::string& extension) {
  ConstructorRecord* record = constructors_.Find(extension);
  if (record) {
    LOG_LINE(MSG_WARNING, "Double register extension " + extension + " in resource manager");
  } else {
    record = new ConstructorRecord;
    constructors_.Add(extension, record);
    LOG_LINE(MSG_INIT, "Register extension " + extension + " in resource manager");
  }
  // A second registration for an extension replaces its loader after the warning.
  record->constructor = constructor;
}

ConstructorRecord* ResMan::FindConstructor(const std::string& name) {
  return constructors_.Find(GetExtension(name));
}

std::string ResMan::GetExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  // The extension is the text after the last dot: "ui/a.b.png" gives "png", and a name without a
  // dot is its own extension.
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

Resource* ResMan::FindResource(const std::string& name) const { return resources_.Find(name); }

bool ResMan::HasFailed(const std::string& name) const { return failed_.count(resources_.KeyOf(name)) != 0; }

Resource* ResMan::LoadResource(const std::string& name) {
  // A second load of a name would leave an unregistered copy nobody frees.
  if (Resource* loaded = FindResource(name)) return loaded;
  // A name that failed before gives null without another attempt or log line.
  if (HasFailed(name)) return nullptr;
  std::unique_ptr<Resource> resource = Create(name);
  if (!resource) {
    // Any failure in Create marks the name's key as failed.
    failed_.insert(resources_.KeyOf(name));
    return nullptr;
  }
  resources_.Add(name, resource.get());
  // The pointer is released only after registering, so the registry holds it from here on.
  return resource.release();
}

std::unique_ptr<Resource> ResMan::Create(const std::string& name) {
  const ConstructorRecord* record = FindConstructor(name);
  if (!record || !record->constructor) {
    LOG_BOUNDED(MSG_ERROR, "resources of no loader", "Unable to find loader function for resource " + name);
    return nullptr;
  }
  std::unique_ptr<Resource> resource(record->constructor());
  if (!resource) {
    LOG_LINE(MSG_ERROR, "Unable to find create resource " + name);
    return nullptr;
  }
  if (!resource->Init(name)) {
    // A resource whose Init fails is destroyed before the line is logged.
    resource.reset();
    LOG_BOUNDED(MSG_ERROR, "resources not loaded", "Error loading resource " + name);
    return nullptr;
  }
  return resource;
}

void ResMan::ReloadAll() {
  for (auto& item : resources_.Entries()) {
    item.second->Release();
    // Each resource is released and then initialised again, in the registry's order.
    item.second->InitializeResource();
  }
}

void ResMan::ReleaseAll() {
  for (auto& item : resources_.Entries()) item.second->Release();
}

void ResMan::ClearResources() {
  resources_.Clear();
  // Failed names are forgotten too, so the next load tries them again.
  failed_.clear();
}

ResMan& GetResMan() {
  // The manager is made on the first call and shared by every later one.
  static ResMan resman;
  return resman;
}

}  // namespace res

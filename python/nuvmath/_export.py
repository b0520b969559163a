"""Re-exports a submodule of the extension module into a package module."""


def export(core_module, namespace):
    """Copies the public names of core_module into namespace; returns them."""
    names = [n for n in dir(core_module) if not n.startswith("_")]
    for n in names:
        namespace[n] = getattr(core_module, n)
    return names

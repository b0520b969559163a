"""pytest configuration: hypothesis runs derandomized (its examples follow
from the test itself, never from the clock) and keeps no database, so the
suite gives the same verdict on every run."""
from hypothesis import HealthCheck, settings

settings.register_profile("nuvmath", derandomize=True, database=None, deadline=None,
                          suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])
settings.load_profile("nuvmath")

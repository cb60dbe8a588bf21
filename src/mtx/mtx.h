// mtx.h — a package model's coupling matrix: its type, bandwidth and rows.
#pragma once

struct MTX {};

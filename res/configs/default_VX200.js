{
    "DESCRIPTION": {
        "COMPANYNAME": "Corvale",
        "PRODUCTNAME": "VX200 EVM GUI",
        "PRODUCTVERSION": "1.0.3.0",
        "NAME": "Register Object File",
        "DEVICE": "VX200",
        "FIRMWARE": "0x0300"
    },
    "REVISION_ID": {
        "alias": "Revision ID",
        "desc": "Read the revision ID",
        "code": "0x00",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte"
        },
        "widgets": {
            "label": {
                "format": {
                    "type": "numeric",
                    "arg": {
                        "fig": 0
                    }
                }
            }
        }
    },
    "MAX_RP_CONFIGURATION": {
        "alias": "Rp_MAX",
        "desc": "Set the maximum parallel resistance (Rp)",
        "code": "0x01",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00", "0x1F"]],
        "widgets": {
            "combobox": {
                "range": [["0x00", "0x1F"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": 3926.991,
                            "0x01": 3141.593,
                            "0x02": 2243.995,
                            "0x03": 1745.329,
                            "0x04": 1308.997,
                            "0x05": 981.748,
                            "0x06": 747.998,
                            "0x07": 581.776,
                            "0x08": 436.332,
                            "0x09": 349.066,
                            "0x0A": 249.333,
                            "0x0B": 193.926,
                            "0x0C": 145.444,
                            "0x0D": 109.083,
                            "0x0E": 83.111,
                            "0x0F": 64.642,
                            "0x10": 48.481,
                            "0x11": 38.785,
                            "0x12": 27.704,
                            "0x13": 21.547,
                            "0x14": 16.160,
                            "0x15": 12.120,
                            "0x16": 9.235,
                            "0x17": 7.182,
                            "0x18": 5.387,
                            "0x19": 4.309,
                            "0x1A": 3.078,
                            "0x1B": 2.394,
                            "0x1C": 1.796,
                            "0x1D": 1.347,
                            "0x1E": 1.026,
                            "0x1F": 0.798
                        },
                        "keyWidth": 2,
                        "unit": "kOhms",
                        "fig": 3
                    }
                }
            }
        }
    },
    "MIN_RP_CONFIGURATION": {
        "alias": "Rp_MIN",
        "desc": "Set the minimum parallel resistance (Rp)",
        "code": "0x02",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x20", "0x3F"]],
        "writeMask": "0x20",
        "widgets": {
            "combobox": {
                "range": [["0x20", "0x3F"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x20": 3926.991,
                            "0x21": 3141.593,
                            "0x22": 2243.995,
                            "0x23": 1745.329,
                            "0x24": 1308.997,
                            "0x25": 981.748,
                            "0x26": 747.998,
                            "0x27": 581.776,
                            "0x28": 436.332,
                            "0x29": 349.066,
                            "0x2A": 249.333,
                            "0x2B": 193.926,
                            "0x2C": 145.444,
                            "0x2D": 109.083,
                            "0x2E": 83.111,
                            "0x2F": 64.642,
                            "0x30": 48.481,
                            "0x31": 38.785,
                            "0x32": 27.704,
                            "0x33": 21.547,
                            "0x34": 16.160,
                            "0x35": 12.120,
                            "0x36": 9.235,
                            "0x37": 7.182,
                            "0x38": 5.387,
                            "0x39": 4.309,
                            "0x3A": 3.078,
                            "0x3B": 2.394,
                            "0x3C": 1.796,
                            "0x3D": 1.347,
                            "0x3E": 1.026,
                            "0x3F": 0.798
                        },
                        "keyWidth": 2,
                        "unit": "kOhms",
                        "fig": 3
                    }
                }
            }
        }
    },
    "SENSOR_FREQUENCY": {
        "alias": "Sensor Frequency",
        "desc": "Set the minimum resonating frequency",
        "code": "0x03",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "widgets": {
            "combobox": {
                "range": [["0x00", "0xDD"]],
                "format": {
                    "type": "power",
                    "arg": {
                        "scale": 2.500,
                        "expScale": 0.014505366985784741,
                        "expOffset": 0,
                        "offset": 0,
                        "base": 10,
                        "zero": false,
                        "unit": "kHz",
                        "fig": 3
                    }
                }
            }
        }
    },
    "VX_CONFIG": {
        "alias": "VX Configuration",
        "desc": "Configure the VX",
        "code": "0x04",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00", "0x1F"]]
    },
    "VX_AMPLITUDE": {
        "alias": "Amplitude",
        "desc": "Set the oscillation amplitude",
        "code": "0x04",
        "level": 1,
        "size": 2,
        "types": {
            "r": "Read Bit",
            "w": "Write Bit"
        },
        "parent": "VX_CONFIG",
        "byteMask": "0x18",
        "range": [["0x00", "0x02"]],
        "widgets": {
            "combobox": {
                "range": [["0x00", "0x02"]],
                "format": {
                    "type": "power",
                    "arg": {
                        "scale": 1.0,
                        "expScale": 1.0,
                        "expOffset": 0,
                        "offset": 0,
                        "base": 2,
                        "zero": false,
                        "unit": "V",
                        "fig": 0
                    }
                }
            }
        }
    },
    "VX_RESPTIME": {
        "alias": "Response Time",
        "desc": "Set the response time",
        "code": "0x04",
        "level": 1,
        "size": 3,
        "types": {
            "r": "Read Bit",
            "w": "Write Bit"
        },
        "parent": "VX_CONFIG",
        "byteMask": "0x07",
        "range": [["0x02", "0x07"]],
        "widgets": {
            "combobox": {
                "range": [["0x02", "0x07"]],
                "format": {
                    "type": "power",
                    "arg": {
                        "scale": 96,
                        "expScale": 1.0,
                        "expOffset": -1,
                        "offset": 0,
                        "base": 2,
                        "zero": true,
                        "unit": "cycles",
                        "fig": 0
                    }
                }
            }
        }
    },
    "CLOCK_CONFIGURATION": {
        "alias": "Clock Configuration",
        "desc": "Configure the clock",
        "code": "0x05",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00", "0x03"]]
    },
    "CLOCK_CLKSEL": {
        "alias": "Clock Selection (CLK_SEL)",
        "desc": "Select the frequency counter clock source",
        "code": "0x05",
        "level": 1,
        "size": 1,
        "types": {
            "r": "Read Bit",
            "w": "Write Bit"
        },
        "parent": "CLOCK_CONFIGURATION",
        "byteMask": "0x02",
        "range": [["0x00", "0x01"]],
        "widgets": {
            "combobox": {
                "range": [["0x00", "0x01"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x01": "External Crystal (XIN/XOUT)",
                            "0x00": "External Time-Base Clock (TBCLK)"
                        },
                        "keyWidth": 2
                    }
                }
            }
        }
    },
    "CLOCK_CLKPD": {
        "alias": "Clock Power Down (CLK_PD)",
        "desc": "Enables/Disables frequency counter clock",
        "code": "0x05",
        "level": 1,
        "size": 1,
        "types": {
            "r": "Read Bit",
            "w": "Write Bit"
        },
        "parent": "CLOCK_CONFIGURATION",
        "byteMask": "0x01",
        "range": [["0x00", "0x01"]],
        "widgets": {
            "combobox": {
                "range": [["0x00", "0x01"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "Enable Frequency Counter Clock",
                            "0x01": "Disable Frequency Counter Clock"
                        },
                        "keyWidth": 2
                    }
                }
            }
        }
    },
    "COMPARATOR_THRESHOLD_HIGH_LSB": {
        "alias": "Comparator Threshold High LSB",
        "desc": "Set the High Threshold LSB",
        "code": "0x06",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00", "0xFF"]]
    },
    "COMPARATOR_THRESHOLD_HIGH_MSB": {
        "alias": "Comparator Threshold High MSB",
        "desc": "Set the High Threshold MSB",
        "code": "0x07",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00", "0x80"]]
    },
    "COMPARATOR_THRESHOLD_HIGH_RAW": {
        "alias": "Comparator Threshold High",
        "desc": "Set the High Threshold",
        "code": "0x06",
        "level": 1,
        "size": 2,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x0000", "0x8000"]],
        "widgets": {
            "spinbox": {
                "range": [["0x0000", "0x8000"]],
                "format": {
                    "type": "numeric",
                    "arg": {
                        "fig": 0
                    }
                }
            }
        }
    },
    "COMPARATOR_THRESHOLD_LOW_LSB": {
        "alias": "Comparator Threshold Low LSB",
        "desc": "Set the Low Threshold LSB",
        "code": "0x08",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00", "0xFF"]]
    },
    "COMPARATOR_THRESHOLD_LOW_MSB": {
        "alias": "Comparator Threshold Low MSB",
        "desc": "Set the Low Threshold MSB",
        "code": "0x09",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00", "0x80"]]
    },
    "COMPARATOR_THRESHOLD_LOW_RAW": {
        "alias": "Comparator Threshold Low",
        "desc": "Set the Low Threshold",
        "code": "0x08",
        "level": 1,
        "size": 2,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x0000", "0x8000"]],
        "widgets": {
            "spinbox": {
                "range": [["0x0000", "0x8000"]],
                "format": {
                    "type": "numeric",
                    "arg": {
                        "fig": 0
                    }
                }
            }
        }
    },
    "INT_PIN_CONFIG": {
        "alias": "INT Pin Configuration",
        "desc": "Configure the interrupt pin function",
        "code": "0x0A",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00"], ["0x01"], ["0x02"], ["0x04"]]
    },
    "INT_PIN_MODE": {
        "alias": "INTB Pin Mode",
        "desc": "Sets the interrupt (INTB Pin) mode",
        "code": "0x0A",
        "level": 1,
        "size": 3,
        "types": {
            "r": "Read Bit",
            "w": "Write Bit"
        },
        "parent": "INT_PIN_CONFIG",
        "byteMask": "0x07",
        "range": [["0x00"], ["0x01"], ["0x02"], ["0x04"]],
        "widgets": {
            "combobox": {
                "range": [["0x00"], ["0x01"], ["0x02"], ["0x04"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "Disabled",
                            "0x01": "Wake-up",
                            "0x02": "Comparator",
                            "0x04": "Data Ready (DRDY)"
                        },
                        "keyWidth": 2
                    }
                }
            }
        }
    },
    "POWER_CONFIG": {
        "alias": "Power Configuration",
        "desc": "Power Configuration",
        "code": "0x0B",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte",
            "w": "Write Byte"
        },
        "range": [["0x00", "0x01"]]
    },
    "POWER_MODE": {
        "alias": "Power Mode",
        "desc": "Sets the power state",
        "code": "0x0B",
        "level": 1,
        "size": 1,
        "types": {
            "r": "Read Bit",
            "w": "Write Bit"
        },
        "parent": "POWER_CONFIG",
        "byteMask": "0x01",
        "range": [["0x00", "0x01"]],
        "widgets": {
            "combobox": {
                "range": [["0x00", "0x01"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "Stand-By",
                            "0x01": "Active"
                        },
                        "keyWidth": 2
                    }
                }
            }
        }
    },
    "STATUS": {
        "alias": "Status",
        "desc": "Read Status",
        "code": "0x20",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte"
        },
        "readMask": "0xF0"
    },
    "STATUS_OSC": {
        "alias": "Oscillator Status",
        "desc": "Oscillator Status",
        "code": "0x20",
        "level": 1,
        "size": 1,
        "types": {
            "r": "Read Bit"
        },
        "parent": "STATUS",
        "byteMask": "0x80",
        "range": [["0x00", "0x01"]],
        "widgets": {
            "label": {
                "range": [["0x00", "0x01"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "Oscillator Running",
                            "0x01": "Oscillator Stopped"
                        },
                        "keyWidth": 2
                    }
                },
                "style": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "QLabel { background-color : #CCFFCC; } ",
                            "0x01": "QLabel { background-color : #FFCCCC; } "
                        },
                        "keyWidth": 2
                    }
                }
            }
        }
    },
    "STATUS_DRDYB": {
        "alias": "Data Ready (DRDY) Status",
        "desc": "Data Ready (DRDY) Status",
        "code": "0x20",
        "level": 1,
        "size": 1,
        "types": {
            "r": "Read Bit"
        },
        "parent": "STATUS",
        "byteMask": "0x40",
        "range": [["0x00", "0x01"]],
        "widgets": {
            "label": {
                "range": [["0x00", "0x01"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "Data Ready",
                            "0x01": "Data Not Ready"
                        },
                        "keyWidth": 2
                    }
                },
                "style": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "QLabel { background-color : #CCFFCC; } ",
                            "0x01": "QLabel { background-color : #FFCCCC; } "
                        },
                        "keyWidth": 2
                    }
                }
            }
        }
    },
    "STATUS_WAKEUP": {
        "alias": "Wake-up Status",
        "desc": "Wake-up Status",
        "code": "0x20",
        "level": 1,
        "size": 1,
        "types": {
            "r": "Read Bit"
        },
        "parent": "STATUS",
        "byteMask": "0x20",
        "range": [["0x00", "0x01"]],
        "widgets": {
            "label": {
                "range": [["0x00", "0x01"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "Wake-up Triggered",
                            "0x01": "Wake-up Idle"
                        },
                        "keyWidth": 2
                    }
                },
                "style": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "QLabel { background-color : #CCFFCC; } ",
                            "0x01": "QLabel { background-color : #FFCCCC; } "
                        },
                        "keyWidth": 2
                    }
                }
            }
        }
    },
    "STATUS_COMPARATOR": {
        "alias": "Comparator Status",
        "desc": "Comparator Status",
        "code": "0x20",
        "level": 1,
        "size": 1,
        "types": {
            "r": "Read Bit"
        },
        "parent": "STATUS",
        "byteMask": "0x10",
        "range": [["0x00", "0x01"]],
        "widgets": {
            "label": {
                "range": [["0x00", "0x01"]],
                "format": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "Proximity Data rises above Threshold High",
                            "0x01": "Proximity Data falls below Threshold Low"
                        },
                        "keyWidth": 2
                    }
                },
                "style": {
                    "type": "map",
                    "arg": {
                        "map": {
                            "0x00": "QLabel { background-color : #CCFFCC; } ",
                            "0x01": "QLabel { background-color : #FFCCCC; } "
                        },
                        "keyWidth": 2
                    }
                }
            }
        }
    },
    "PROXIMITY_DATA_LSB": {
        "alias": "Proximity Data LSB",
        "desc": "Read the proximity data LSB",
        "code": "0x21",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte"
        }
    },
    "PROXIMITY_DATA_MSB": {
        "alias": "Proximity Data MSB",
        "desc": "Read the proximity data MSB",
        "code": "0x22",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte"
        }
    },
    "PROXIMITY_DATA_RAW": {
        "alias": "Proximity Data (Raw)",
        "desc": "Proximity Data (Raw)",
        "code": "0x21",
        "level": 1,
        "size": 2,
        "types": {
            "r": "Read Byte"
        },
        "widgets": {
            "label": {
                "format": {
                    "type": "numeric",
                    "arg": {
                        "fig": 0,
                        "width": 4
                    }
                }
            }
        }
    },
    "OUTPUT_DATA_RATE_LSB": {
        "alias": "Frequency Counter LSB",
        "desc": "Read the Frequency Counter LSB",
        "code": "0x23",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte"
        }
    },
    "OUTPUT_DATA_RATE_MID": {
        "alias": "Frequency Counter Mid-Byte",
        "desc": "Read the Frequency Counter Mid-Byte",
        "code": "0x24",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte"
        }
    },
    "OUTPUT_DATA_RATE_MSB": {
        "alias": "Frequency Counter MSB",
        "desc": "Read the Frequency Counter MSB",
        "code": "0x25",
        "level": 0,
        "size": 1,
        "types": {
            "r": "Read Byte"
        }
    },
    "OUTPUT_DATA_RATE_RAW": {
        "alias": "Frequency Counter Data (Raw)",
        "desc": "Frequency Counter Data (Raw)",
        "code": "0x23",
        "level": 1,
        "size": 3,
        "types": {
            "r": "Read Byte"
        },
        "widgets": {
            "label": {
                "format": {
                    "type": "numeric",
                    "arg": {
                        "fig": 0,
                        "width": 6
                    }
                }
            }
        }
    }
}

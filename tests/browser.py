"""Headless Chromium for the page checks (check_pages.py, check_mend_pages.py).

Importing it exits with status 2 when Chromium, its driver or
python3-selenium is missing, as the checks promise.
"""
import json
import os
import shutil
import sys
import time

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    print("python3-selenium is not installed", file=sys.stderr)
    sys.exit(2)

CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    print("chromium and chromium-driver are not installed", file=sys.stderr)
    sys.exit(2)


def open_browser(*arguments):
    """A driver of headless Chromium that logs the console and the network."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1200,900",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--no-first-run") + arguments:
        options.add_argument(argument)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def draw(driver, url):
    """Opens the page and waits until its script says it has drawn: the seconds it took, or None."""
    started = time.monotonic()
    driver.get(url)
    for _ in range(600):
        if driver.execute_script("return document.documentElement.dataset.drawn === 'true'"):
            return time.monotonic() - started
        time.sleep(0.05)
    return None


def console_and_network(driver, url):
    """What the console logged as an error or warning, and every request but the page's own."""
    problems = []
    for entry in driver.get_log("browser"):
        if entry["level"] in ("SEVERE", "WARNING"):
            problems.append("console: " + entry["message"])
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent" and message["params"]["request"]["url"] != url:
            problems.append("network request: " + message["params"]["request"]["url"])
    return problems


def check_all(check, names, *arguments):
    """Runs check(driver, name) for each name in one browser, says what does not hold, and exits 0 when
    nothing, else 1."""
    driver = open_browser(*arguments)
    try:
        problems = []
        for name in names:
            problems += check(driver, name)
    finally:
        driver.quit()
    for problem in problems:
        print(problem, file=sys.stderr)
    sys.exit(1 if problems else 0)
